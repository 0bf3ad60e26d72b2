#pragma once

#include "catalogue/quick_suggestion_rules.h"

#include <QWidget>
#include <memory>

class Connection;
class DeferredCall;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;
class Query;

// The quick search of the "Arama" page: the label "Hızlı Arama", the box `hizli_arama` and the
// tick box "Yönlendir" (`cxCheckBox1`), and the suggestion panel "Sizin İçin Bulduklarımız"
// (`NxHeaderPanel1`) that drops down under the box over `panelParent` with the suggestion grid
// `cxGrid19` on the dataset `google` (pr_hzl: `urun_adi`, `grup_id`).
//
// While the user types with "Yönlendir" ticked, every key from the third character on asks
// for the suggestion query; the query is deferred (`BMDThread1`) until the key has reached
// the box, so it sees the text including the key, and runs on the GUI thread. Keys of the box:
// Down into the suggestions, Enter runs the search, Page Down to the results, Page Up to the
// criteria. Choosing a suggestion (double click, Enter) hands its name and group to the search.
class QuickSearch final : public QWidget
{
    Q_OBJECT

public:
    QuickSearch(Connection& connection, QWidget* panelParent, QWidget* parent = nullptr);
    ~QuickSearch() override;

    QLineEdit* hizli_arama() const { return m_box; }
    // The tick box, the panel, its grid, its close button, the deferral (object names above)
    QCheckBox* redirectBox() const { return m_yonlendir; }
    QFrame* suggestionPanel() const { return m_suggestionPanel; }
    QTableView* suggestionGrid() const { return m_suggestionGrid; }
    QToolButton* closeButton() const { return m_closeButton; }
    DeferredCall* deferredQuery() const { return m_deferredQuery; }
    // The suggestion dataset: open after a suggestion query, closed when the text is too short.
    const Query& google() const { return *m_google; }
    // How many suggestion queries went to the server since the box was made.
    int suggestionQueryCount() const { return m_queryCount; }

    bool suggestionPanelVisible() const;

    // Runs pr_hzl for the box's words into `google` (GUI thread).
    void load_quick_suggestions();
    // Shows or hides the panel from the focus, the text and the suggestions.
    void update_suggestion_panel();
    // Chooses the focused suggestion: suggestionChosen, then the panel hides.
    void chooseSuggestion();
    void hideSuggestionPanel();

    // Key handlers of the box and of the suggestion grid; true when the key was consumed.
    bool hizli_aramaKeyDown(QKeyEvent* event);
    bool hizli_aramaKeyPress(QKeyEvent* event);
    bool cxGridDBTableView6KeyDown(QKeyEvent* event);

signals:
    void suggestionChosen(const QString& urunAdi, qint64 grupId);
    // Enter in the box
    void searchRequested();
    // Page Down in the box
    void resultsRequested();
    // Page Up in the box
    void criteriaRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSuggestionPanel();
    void closeSuggestions();
    void placePanel();
    bool suggestionAreaHasFocus() const;

    QWidget* m_panelParent = nullptr;
    QLineEdit* m_box = nullptr;
    QCheckBox* m_yonlendir = nullptr;
    QFrame* m_suggestionPanel = nullptr;
    QToolButton* m_closeButton = nullptr;
    QTableView* m_suggestionGrid = nullptr;
    QStandardItemModel* m_suggestions = nullptr;
    std::unique_ptr<Query> m_google;
    DeferredCall* m_deferredQuery = nullptr;
    int m_queryCount = 0;
};
