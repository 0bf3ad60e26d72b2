#pragma once

#include "common/page_context.h"
#include "proforma/proforma_statements.h"

#include <QDialog>
#include <memory>

class FilterButtonHeader;
class GridNavigator;
class ResultTableModel;
class QAction;
class QLineEdit;
class QTableView;
class Query;
class ValueFilterProxy;

// The proforma search "Dervani": the filter grid `filtreleme` ("Cari Kodu", "Ünvanı",
// "Plaka", "Kayıt No"), the list of the package customer's proformas that match, and the
// chosen proforma's number handed back.
//
// The list has a filter button in each header section (rows whose cell shows the chosen
// value stay) and the navigator under it.
//
// Keys: F1 and Enter in the filter grid list; Down on "Kayıt No" moves to the list; F2, Enter
// or a double click in the list choose the focused proforma; Esc closes without a choice,
// Alt+F4 is swallowed. The four save buttons export the list. The dialog frees itself when
// closed.
class Tproforma_aramasi final : public QDialog
{
    Q_OBJECT

public:
    explicit Tproforma_aramasi(PageContext page, QWidget* parent = nullptr);
    ~Tproforma_aramasi() override;

    // The whole use: the chosen number, or -1. A queued Ok answer carries the number.
    static qint64 choose(PageContext page, QWidget* parent = nullptr);

    QLineEdit* cari_kodu() const { return m_cariKodu; }
    QLineEdit* unvani() const { return m_unvani; }
    QLineEdit* plaka() const { return m_plaka; }
    QLineEdit* kayit_no() const { return m_kayitNo; }
    QTableView* grid() const { return m_grid; }
    ResultTableModel* list() const { return m_model; }
    // The header filters between the list and the grid, the header's filter buttons and the
    // navigator under the grid (with its bookmark and "Filtreyi Kaldır").
    ValueFilterProxy* filters() const { return m_proxy; }
    FilterButtonHeader* header() const { return m_header; }
    GridNavigator* navigator() const { return m_navigator; }
    QAction* action(const QString& name) const;

    // The filter as the grid holds it ("Kayıt No" emptied or not a number counts as -1).
    ProformaSearchFilter filter() const;
    const QString& lastStatement() const { return m_lastStatement; }

    void filtreleExecute();
    void tamamExecute();

signals:
    // The chosen proforma's number (`artis`), just before the dialog closes; nothing when the
    // dialog is left without a choice.
    void proformaChosen(qint64 artis);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PageContext m_page;
    QLineEdit* m_cariKodu = nullptr;
    QLineEdit* m_unvani = nullptr;
    QLineEdit* m_plaka = nullptr;
    QLineEdit* m_kayitNo = nullptr;
    QTableView* m_grid = nullptr;
    ResultTableModel* m_model = nullptr;
    ValueFilterProxy* m_proxy = nullptr;
    FilterButtonHeader* m_header = nullptr;
    GridNavigator* m_navigator = nullptr;
    std::unique_ptr<Query> m_results; // `MyQuery1`
    QString m_lastStatement;
};
