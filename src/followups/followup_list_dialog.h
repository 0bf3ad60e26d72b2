#pragma once

#include "common/page_context.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QTableView;
class Query;
class ResultTableModel;

// The small read-only list windows of the follow-ups: a ribbon with the four grid exports and
// "Esc Çıkış", a grid with incremental search and a column chooser (the header's context
// menu), and the row count in the footer under one column. The rows come from one statement,
// opened when the window is first shown, with the wait panel up meanwhile. Modal; frees itself
// when closed.
class FollowupListDialog : public QDialog
{
    Q_OBJECT

public:
    struct Column
    {
        QString field;
        QString caption;
        int width = 120;
    };

    // Runs the window modally through DialogHook.
    void showModalList();

    QTableView* grid() const { return m_grid; }
    int rowCount() const;
    QString text(int row, const QString& field) const;
    // The footer's count.
    QLabel* footerCount() const { return m_footer; }
    QAction* action(const QString& name) const;

    // Opens the statement and fills the grid (the wait panel shown meanwhile).
    void list();

protected:
    // `exportOrder`: the export buttons' names in the order they stand ("excel", "text", "xml",
    // "HTML"); `countField`: the column the footer count stands under. The statement runs on the
    // context's connection.
    FollowupListDialog(PageContext context, const QString& name, const QString& caption,
        const QList<Column>& columns, const QStringList& exportOrder, const QString& countField,
        QWidget* parent);
    ~FollowupListDialog() override;

    virtual QString statement() const = 0;
    // The session the list is for.
    const SessionState& session() const { return m_context.session; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeFooter();

    PageContext m_context;
    QList<Column> m_columns;

    int m_countColumn = 0;
    ResultTableModel* m_model;
    QTableView* m_grid;
    QWidget* m_footerStrip;
    QLabel* m_footer;
    std::unique_ptr<Query> m_query; // MyQuery1
    bool m_listed = false;
};
