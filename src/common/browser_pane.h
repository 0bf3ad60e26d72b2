#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QWebEngineView;
class QVBoxLayout;
class QFrame;

// An embedded browser pane. The web view is created the first time the pane is shown, so
// windows with many panes open fast; what was asked before that is loaded then.
//
// Addresses without a scheme (portal addresses: the server host followed by a path) are
// treated as http addresses. Links that a page opens in a new window load in the same pane.
// Every request is recorded (lastAddress(), requests()), which the tests read.
class BrowserPane final : public QWidget
{
    Q_OBJECT

public:
    explicit BrowserPane(QWidget* parent = nullptr);
    ~BrowserPane() override;

    // Loads the address.
    void navigate(const QString& address);
    // Loads the address (at once, even while the pane is hidden) and processes events until
    // that load has ended or `timeoutMs` have passed; true when it loaded successfully. Only
    // the end of this address's load counts (after a redirect, the page it led to): a load
    // that was under way before, such as the loading placeholder, does not end the wait.
    // Without web engines it only records the request and returns false.
    bool navigateAndWait(const QString& address, int timeoutMs);
    // `show_html_in_pane`: takes the HTML text as the pane's document.
    void showHtml(const QString& html);
    // The loading placeholder: every portal page first shows it, then navigates.
    void showLoadingPlaceholder();
    static QString loadingPlaceholder();
    bool showsLoadingPlaceholder() const
    {
        return m_lastAddress.isEmpty() && m_lastHtml == loadingPlaceholder();
    }

    // `find_in_page`: opens the find bar over the page.
    void findInPage();
    // `print_preview_page`: the page in the print preview dialog. When the page cannot be
    // previewed (no web view, the page not rendered for printing within `timeoutMs`, an
    // unreadable rendering) it throws a Failure, which the failure handler reports.
    void printPreview(int timeoutMs = 30000);

    // The last address asked for ("" when the last request was an HTML text).
    const QString& lastAddress() const { return m_lastAddress; }
    // The last HTML text given.
    const QString& lastHtml() const { return m_lastHtml; }
    // Every request in order: addresses, or "html:" followed by the text's first line.
    const QStringList& requests() const { return m_requests; }
    // The web view, created when needed (null while web engines are off).
    QWebEngineView* view();
    bool findBarVisible() const;

    // The URL an address stands for.
    static QUrl urlFor(const QString& address);

    // Tests that only check what the panes were asked can leave the web engine out.
    static void setWebEngineEnabled(bool enabled);
    static bool webEngineEnabled();

signals:
    void loadFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ensureView();
    void applyPending();
    void findNext(bool backward);

    QVBoxLayout* m_layout = nullptr;
    QFrame* m_findBar = nullptr;
    QLineEdit* m_findText = nullptr;
    QWebEngineView* m_view = nullptr;
    QString m_lastAddress;
    QString m_lastHtml;
    QStringList m_requests;
    enum class Pending
    {
        None,
        Address,
        Html
    } m_pending
        = Pending::None;
};
