#pragma once

#include "common/page_context.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class ResultSet;

// What the "Araç" page takes from the main window.
struct VehiclePickerContext
{
    // The brand list `araba_marka` loaded when the main window was created (one brand per
    // line of `hizli_acilis.araclar`). May also be given later with setBrands().
    QStringList brands;
    // The main window's passive-supplier condition, read at every search (missing or empty:
    // no condition).
    std::function<QString()> passive_supplier_filter;
    // Receives the rows of the search a sub-group choice runs (the result `klasik_arama`),
    // priced for the session's customer. The receiver shows them: the "Arama" page with its
    // detail tab "Stok Listesi".
    std::function<void(std::unique_ptr<ResultSet>)> show_result;
};

// The "Araç" page `sayfa_arac`: five lists side by side, brand, model, engine, product group
// and sub-group. A choice (double click or Enter on the selected item) shows the value in the
// list's caption panel, fills the next list from the server, empties the lists and captions
// after that one and moves the focus on; a sub-group choice runs the catalogue search for the
// brand, model, group and sub-group (every engine) and hands its rows on. A list without a
// selected item ignores the choice. The queries take the values from the caption panels.
class VehiclePickerPage final : public QWidget
{
    Q_OBJECT

public:
    VehiclePickerPage(PageContext page, VehiclePickerContext context, QWidget* parent = nullptr);
    ~VehiclePickerPage() override;

    // The items of the brand list; the later lists and all captions are emptied.
    void setBrands(const QStringList& brands);

    // The lists, left to right
    QListWidget* araba_marka() const { return m_lists[0]; }
    QListWidget* araba_model() const { return m_lists[1]; }
    QListWidget* araba_motor_tipleri() const { return m_lists[2]; }
    QListWidget* arac_ana_urun_grubu() const { return m_lists[3]; }
    QListWidget* arac_alt_urun_grubu1() const { return m_lists[4]; }
    // Their caption panels
    QLabel* marka_caption() const { return m_captions[0]; }
    QLabel* model_caption() const { return m_captions[1]; }
    QLabel* motor_tipi_caption() const { return m_captions[2]; }
    QLabel* arac_ana_urun_grubu_baslik() const { return m_captions[3]; }
    QLabel* arac_alt_urun_grubu_baslik1() const { return m_captions[4]; }

    // The choices (double click; Enter does the same). Server errors propagate.
    void araba_markaDblClick();
    void araba_modelDblClick();
    void araba_motor_tipleriDblClick();
    void arac_ana_urun_grubuDblClick();
    void arac_alt_urun_grubu1DblClick();

    // The statement of the last search (empty before the first).
    const QString& lastSearchStatement() const { return m_lastSearchStatement; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kLists = 5;

    // The list's selected item, if any.
    static std::optional<QString> selectedText(const QListWidget* list);
    // The trimmed text of a caption panel.
    QString captionValue(int index) const;
    // Empties the lists and the captions from `first` on (not the brand list).
    void emptyFrom(int first);
    // Runs a list query and puts one item per row into the list.
    void fillList(int index, const QString& statement, const QString& column);
    void choose(int index);

    PageContext m_page;
    VehiclePickerContext m_context;
    QListWidget* m_lists[kLists] = {};
    QLabel* m_captions[kLists] = {};
    QString m_lastSearchStatement;
};
