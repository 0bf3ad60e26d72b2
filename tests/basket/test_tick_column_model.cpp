#include "basket/tick_column_model.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Four rows, the tick in the middle column: A can be ticked and is not, B can be neither, C can
// be ticked and is, D is ticked but can no longer be changed (e.g. it went into the basket).
class FourRows final : public TickColumnModel
{
public:
    enum Column
    {
        NameColumn,
        TickColumn,
        NoteColumn,
    };

    struct Row
    {
        QString name;
        bool ticked;
        bool tickable;
    };

    FourRows()
        : TickColumnModel(
            TickColumn, { QStringLiteral("Ad"), QStringLiteral("Seç"), QStringLiteral("Not") }, nullptr)
    { }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

    // The rows' ticks as letters: "x" ticked, "." not.
    QString ticks() const
    {
        QString out;
        for (const Row& r : m_rows)
            out += r.ticked ? QLatin1Char('x') : QLatin1Char('.');
        return out;
    }

private:
    QVariant cellData(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == NameColumn)
            return m_rows.at(index.row()).name;
        if (role == Qt::CheckStateRole)
            return QStringLiteral("cell");
        return {};
    }
    bool tickedAt(int row) const override { return m_rows.at(row).ticked; }
    void storeTick(int row, bool ticked) override { m_rows[row].ticked = ticked; }
    bool tickableAt(int row) const override { return m_rows.at(row).tickable; }

    QList<Row> m_rows { { QStringLiteral("A"), false, true }, { QStringLiteral("B"), false, false },
        { QStringLiteral("C"), true, true }, { QStringLiteral("D"), true, false } };
};

} // namespace

// The tick column the row models with a tick share: what the views are told of a tick, what a
// tick set by the user changes, and the count.
class TestTickColumnModel final : public QObject
{
    Q_OBJECT

private slots:
    // The tick's check state and flag, on the tick column only; the other cells and roles are
    // the model's own.
    void cells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("checkState");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QVariant>("display");
        const QVariant checked = int(Qt::Checked);
        const QVariant unchecked = int(Qt::Unchecked);
        QTest::newRow("tickable, not ticked")
            << 0 << int(FourRows::TickColumn) << unchecked << true << QVariant();
        QTest::newRow("not tickable") << 1 << int(FourRows::TickColumn) << unchecked << false << QVariant();
        QTest::newRow("tickable, ticked") << 2 << int(FourRows::TickColumn) << checked << true << QVariant();
        QTest::newRow("ticked, no longer tickable")
            << 3 << int(FourRows::TickColumn) << checked << false << QVariant();
        QTest::newRow("another column") << 2 << int(FourRows::NameColumn) << QVariant(QStringLiteral("cell"))
                                        << false << QVariant(QStringLiteral("C"));
    }

    void cells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, checkState);
        QFETCH(bool, checkable);
        QFETCH(QVariant, display);
        FourRows model;
        const QModelIndex index = model.index(row, column);
        QCOMPARE(index.data(Qt::CheckStateRole), checkState);
        QCOMPARE(bool(index.flags() & Qt::ItemIsUserCheckable), checkable);
        QVERIFY(index.flags() & Qt::ItemIsEnabled);
        QCOMPARE(index.data(Qt::DisplayRole), display);
    }

    // A tick set through the view: only the tick cell of a row that can be ticked takes it, and
    // only then are the views and the listeners told.
    void setTick_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("ticks");
        const int tick = FourRows::TickColumn;
        const int checkState = Qt::CheckStateRole;
        QTest::newRow("tick") << 0 << tick << checkState << int(Qt::Checked) << true << "x.xx";
        QTest::newRow("untick") << 2 << tick << checkState << int(Qt::Unchecked) << true << "...x";
        QTest::newRow("partly checked is unticked")
            << 2 << tick << checkState << int(Qt::PartiallyChecked) << true << "...x";
        QTest::newRow("tick again") << 2 << tick << checkState << int(Qt::Checked) << true << "..xx";
        QTest::newRow("row that cannot be ticked")
            << 1 << tick << checkState << int(Qt::Checked) << false << "..xx";
        QTest::newRow("row no longer tickable")
            << 3 << tick << checkState << int(Qt::Unchecked) << false << "..xx";
        QTest::newRow("another column")
            << 0 << int(FourRows::NameColumn) << checkState << int(Qt::Checked) << false << "..xx";
        QTest::newRow("another role")
            << 0 << tick << int(Qt::EditRole) << int(Qt::Checked) << false << "..xx";
        QTest::newRow("past the last row") << 4 << tick << checkState << int(Qt::Checked) << false << "..xx";
    }

    void setTick()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(int, value);
        QFETCH(bool, taken);
        QFETCH(QString, ticks);
        FourRows model;
        QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy listeners(&model, &TickColumnModel::tickedChanged);
        QCOMPARE(model.setData(model.index(row, column), value, role), taken);
        QCOMPARE(model.ticks(), ticks);
        QCOMPARE(listeners.size(), taken ? 1 : 0);
        QCOMPARE(cells.size(), taken ? 1 : 0);
        if (taken) {
            QCOMPARE(cells.at(0).at(0).toModelIndex(), model.index(row, FourRows::TickColumn));
            QCOMPARE(cells.at(0).at(1).toModelIndex(), model.index(row, FourRows::TickColumn));
            QCOMPARE(model.isTicked(row), value == Qt::Checked);
        }
    }

    void setTickedOutsideTheRows()
    {
        FourRows model;
        QSignalSpy listeners(&model, &TickColumnModel::tickedChanged);
        QVERIFY(!model.setTicked(-1, true));
        QVERIFY(!model.setTicked(4, true));
        QVERIFY(!model.isTicked(-1));
        QVERIFY(!model.canTick(4));
        QCOMPARE(listeners.size(), 0);
        QCOMPARE(model.ticks(), QStringLiteral("..xx"));
    }

    // All the rows at once: those that can be ticked change, the others keep their tick; the
    // count counts every ticked row.
    void setAllTicked_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<int>("count");
        QTest::newRow("tick all") << true << "x.xx" << 3;
        QTest::newRow("untick all") << false << "...x" << 1;
    }

    void setAllTicked()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, ticks);
        QFETCH(int, count);
        FourRows model;
        QCOMPARE(model.tickedCount(), 2);
        QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy listeners(&model, &TickColumnModel::tickedChanged);
        model.setAllTicked(ticked);
        QCOMPARE(model.ticks(), ticks);
        QCOMPARE(model.tickedCount(), count);
        QCOMPARE(listeners.size(), 1);
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.at(0).at(0).toModelIndex(), model.index(0, FourRows::TickColumn));
        QCOMPARE(cells.at(0).at(1).toModelIndex(), model.index(3, FourRows::TickColumn));
    }

    void setAllTickedWithoutRows()
    {
        FourRows model;
        model.clear();
        QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy listeners(&model, &TickColumnModel::tickedChanged);
        model.setAllTicked(true);
        QCOMPARE(model.tickedCount(), 0);
        QCOMPARE(cells.size(), 0);
        QCOMPARE(listeners.size(), 1);
    }

    // The columns are the captions; cells outside the rows have no answer.
    void columnsAndHeader()
    {
        FourRows model;
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
        QCOMPARE(model.headerData(FourRows::TickColumn, Qt::Horizontal).toString(), QStringLiteral("Seç"));
        QCOMPARE(model.headerData(FourRows::NoteColumn, Qt::Horizontal).toString(), QStringLiteral("Not"));
        QCOMPARE(model.headerData(3, Qt::Horizontal), QVariant(QString()));
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
        QVERIFY(!model.data(model.index(4, FourRows::TickColumn), Qt::CheckStateRole).isValid());
        QVERIFY(!model.data(QModelIndex(), Qt::CheckStateRole).isValid());
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    }
};

QTEST_GUILESS_MAIN(TestTickColumnModel)
#include "test_tick_column_model.moc"
