#pragma once

#include "catalogue/catalogue_criteria.h"
#include "catalogue/picker_statements.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class Connection;
class QEventLoop;

// One value of a picker popup and its place: the column (0 is the leftmost) and the row
// within that column.
struct PickerItem
{
    QString caption;
    PickerTag tag = PickerTag::arac_marka;
    int column = 0;
    int row = 0;

    bool operator==(const PickerItem&) const = default;
};

// The picker popup `popup_araclar` of the criteria grid's ellipsis buttons: the values the
// server knows for a row, laid out in columns of 16 (26 for suppliers), drawn and driven like
// a menu: the arrow keys move (left and right between the columns), a letter jumps to the
// next value starting with it, Enter or Space or a click chooses, Esc or a click outside
// closes it without a choice. Captions are shown and returned exactly as the values (no
// accelerator keys).
class PickerPopup final : public QWidget
{
    Q_OBJECT

public:
    // A button press of the row `tag`: prepares the criteria (the brand button empties the
    // model), stops when the row's precondition fails (the model needs a brand, sub-group 1 a
    // group, sub-group 2 a group and a sub-group 1), runs the row's query on `connection`,
    // shows the values at the mouse pointer (or under `anchor` when the pointer is elsewhere)
    // and applies the chosen one: `oem_no` is emptied and the row gets the value, the rows that
    // depend on it are emptied. Returns the chosen value, or nothing when the popup did not
    // open, held no value or was closed without a choice. `criteria` may change even then
    // (the brand button empties the model), so the caller shows the criteria again in both
    // cases. Server errors propagate.
    static std::optional<QString> choose(
        Connection& connection, PickerTag tag, CatalogueCriteria& criteria, QWidget* anchor);

    // The values as popup items: a new column starts after every 16 values (26 for suppliers).
    static QList<PickerItem> layout_items(PickerTag tag, const QStringList& values);

    // Where the popup opens: its top-left corner 5 pixels left of and 5 pixels below the mouse
    // pointer when the pointer is over the anchor (a mouse click on the button), else at the
    // anchor's bottom-left corner (the key that pressed the button); then moved into `screen`
    // as far as its size allows. An empty anchor rectangle means "at the pointer".
    static QPoint popup_position(
        const QPoint& cursor, const QRect& anchorGlobal, const QSize& size, const QRect& screen);

    PickerPopup(PickerTag tag, const QStringList& values, QWidget* parent = nullptr);
    ~PickerPopup() override;

    PickerTag tag() const { return m_tag; }
    const QList<PickerItem>& items() const { return m_items; }
    int columnCount() const;
    // The highlighted item, -1 for none (as the popup opens).
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The rectangle of an item in the popup's coordinates.
    QRect itemRect(int index) const;
    // The popup's size: every column side by side.
    QSize sizeHint() const override;

    // Shows the popup with its top-left corner at `topLeft` (global) and waits until an item is
    // chosen or the popup is closed. Returns the index of the chosen item.
    std::optional<int> exec(const QPoint& topLeft);

    // Test seam. An answerer set here answers every popup from then on instead of the user:
    // the popup is built (items and places as the user would see them) but never shown, and
    // the answerer returns the index of the item to choose or nothing to close it. A driver
    // is used once, by the next popup that no answerer answers: that popup is shown for real
    // and the driver runs inside its event loop (send it keys or clicks). reset_test_seam()
    // removes both.
    using Answerer = std::function<std::optional<int>(const PickerPopup& popup)>;
    using Driver = std::function<void(PickerPopup* popup)>;
    static void set_answerer(Answerer answerer);
    static void drive_next(Driver driver);
    static void reset_test_seam();
    // How many popups choose() has shown or handed to the answerer since the last reset.
    static int popups_opened();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void computeGeometry();
    int itemAt(const QPoint& pos) const;
    int indexAt(int column, int row) const;
    int rowsInColumn(int column) const;
    void moveVertically(int step);
    void moveToColumn(int column);
    void jumpToLetter(const QString& text);
    void pick(int index);

    PickerTag m_tag;
    QList<PickerItem> m_items;
    QList<QRect> m_rects;
    QList<int> m_columnLefts;
    QSize m_size;
    int m_current = -1;
    bool m_pressedInside = false;
    std::optional<int> m_chosen;
    QEventLoop* m_loop = nullptr;
};
