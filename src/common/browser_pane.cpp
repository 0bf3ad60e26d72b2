/*
 * Records every request and stores the latest as a pending address or HTML text. applyPending
 * gives it to a web view, created on first need, once the pane is visible. navigateAndWait skips
 * that deferral and runs a local event loop until the matching load ends or the time runs out. A
 * find bar above the view searches the page. printPreview renders the page to PDF and draws its
 * pages in a print preview dialog. A process-wide flag can leave the web view out entirely, in
 * which case requests are only recorded.
 */
#include "browser_pane.h"

#include "common/dialog_hook.h"
#include "data/failure.h"
#include "data/http_client.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>
#include <optional>

namespace {

// A process-wide switch shared by every pane. While it is false, ensureView creates no view.
bool g_webEngineEnabled = true;

// A page whose new windows load in the view that asked for them.
class PaneView final : public QWebEngineView
{
public:
    using QWebEngineView::QWebEngineView;

protected:
    // Returning the view itself makes every new-window request load in this same view.
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

} // namespace

BrowserPane::BrowserPane(QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_findBar = new QFrame(this);
    m_findBar->setObjectName(QStringLiteral("find_bar"));
    m_findBar->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(m_findBar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel(QStringLiteral("Ara:"), m_findBar));
    m_findText = new QLineEdit(m_findBar);
    m_findText->setObjectName(QStringLiteral("find_text"));
    bar->addWidget(m_findText, 1);
    auto* previous = new QToolButton(m_findBar);
    previous->setText(QStringLiteral("Önceki"));
    auto* next = new QToolButton(m_findBar);
    next->setText(QStringLiteral("Sonraki"));
    auto* close = new QToolButton(m_findBar);
    close->setText(QStringLiteral("Kapat"));
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(close);
    m_findBar->hide();
    m_layout->addWidget(m_findBar);

    // Pressing Enter or changing the text searches forward again for the current text.
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { findNext(false); });
    connect(m_findText, &QLineEdit::textChanged, this, [this] { findNext(false); });
    connect(previous, &QToolButton::clicked, this, [this] { findNext(true); });
    connect(next, &QToolButton::clicked, this, [this] { findNext(false); });
    connect(close, &QToolButton::clicked, this, [this] {
        m_findBar->hide();
        // Searching for an empty text clears the page's highlights.
        if (m_view)
            m_view->findText(QString());
    });
}

BrowserPane::~BrowserPane() = default;

void BrowserPane::setWebEngineEnabled(bool enabled)
{
    g_webEngineEnabled = enabled;
}

bool BrowserPane::webEngineEnabled()
{
    return g_webEngineEnabled;
}

QUrl BrowserPane::urlFor(const QString& address)
{
    const QString trimmed = address.trimmed();
    // about: and file: addresses are used as given; any other address is passed to http_url.
    if (trimmed.startsWith(QLatin1String("about:")) || trimmed.startsWith(QLatin1String("file:")))
        return QUrl(trimmed);
    return QUrl(http_url(trimmed, QString()));
}

void BrowserPane::navigate(const QString& address)
{
    m_lastAddress = address;
    // An address request drops the last HTML, so showsLoadingPlaceholder becomes false.
    m_lastHtml.clear();
    m_requests << address;
    // Only the latest request is pending; an earlier one not yet applied is replaced.
    m_pending = Pending::Address;
    applyPending();
}

bool BrowserPane::navigateAndWait(const QString& address, int timeoutMs)
{
    // Without web engines the request is still recorded, and the method reports that nothing
    // loaded.
    if (!g_webEngineEnabled) {
        navigate(address);
        return false;
    }
    ensureView();
    const QUrl target = urlFor(address);
    const auto isTarget = [&target](const QUrl& url) {
        return url.matches(
            target, QUrl::StripTrailingSlash | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    };
    // Listen before loading: nothing of this load may be missed.
    bool started = false;
    // Stays empty until a final outcome for this load is seen; the loop below waits on it.
    std::optional<bool> loaded;
    const auto connection = connect(
        m_view->page(), &QWebEnginePage::loadingChanged, this, [&](const QWebEngineLoadingInfo& info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                // Once a load of the target has started, a later success counts even at a
                // redirected address.
                started = started || isTarget(info.url());
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                // after a redirect the page that loads has another address; an earlier load that
                // was cut short never ends successfully
                if (isTarget(info.url()) || started)
                    loaded = !info.isErrorPage();
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
            case QWebEngineLoadingInfo::LoadFailedStatus:
                // A stop or failure ends the wait only when it belongs to the target address.
                if (isTarget(info.url()))
                    loaded = false;
                break;
            }
        });
    navigate(address);
    if (m_pending == Pending::Address) {
        // a hidden pane loads when shown; this load is waited for, so it starts now
        m_view->load(target);
        m_pending = Pending::None;
    }
    // The pane may be destroyed while events are processed. The guard detects this, and the method
    // returns without touching any member.
    QPointer<BrowserPane> guard(this);
    QElapsedTimer waited;
    waited.start();
    while (!loaded && waited.elapsed() < timeoutMs) {
        // Each round waits at most about 100 ms for events, so the timeout is checked regularly.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (!guard)
            return false;
    }
    // The handler captures locals by reference, so it must be disconnected before they go out of
    // scope.
    disconnect(connection);
    return loaded.value_or(false);
}

void BrowserPane::showHtml(const QString& html)
{
    m_lastAddress.clear();
    m_lastHtml = html;
    // Only the first line is logged: a text "<p>a</p>\n<p>b</p>" is recorded as "html:<p>a</p>".
    m_requests << QStringLiteral("html:") + html.section(QLatin1Char('\n'), 0, 0);
    m_pending = Pending::Html;
    applyPending();
}

QString BrowserPane::loadingPlaceholder()
{
    // showsLoadingPlaceholder compares against this exact text, so both checks depend on this one
    // function.
    return QStringLiteral(
        "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" /><style "
        "type=\"text/css\">"
        ".yazi {font-family: Arial;color: #F00;\ttext-align: center;\tfont-weight: bold;}</style></head>"
        "<body class=\"yazi\">Y ü k l e n i y o r . . .</body></html>");
}

void BrowserPane::showLoadingPlaceholder()
{
    showHtml(loadingPlaceholder());
}

QWebEngineView* BrowserPane::view()
{
    ensureView();
    return m_view;
}

bool BrowserPane::findBarVisible() const
{
    // isHidden reflects the bar's own state, so it stays meaningful while the whole pane is not
    // shown.
    return !m_findBar->isHidden();
}

void BrowserPane::ensureView()
{
    // Leaves m_view null when web engines are off; callers check for that.
    if (m_view || !g_webEngineEnabled)
        return;
    m_view = new PaneView(this);
    m_view->setObjectName(QStringLiteral("web_view"));
    // portal pages may open windows from their scripts too: they load in this pane
    m_view->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    m_layout->addWidget(m_view, 1);
    // The pane passes the view's loadFinished on as its own signal.
    connect(m_view, &QWebEngineView::loadFinished, this, &BrowserPane::loadFinished);
}

void BrowserPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A request made while the pane was hidden is applied now.
    applyPending();
}

void BrowserPane::applyPending()
{
    // A hidden pane keeps its request pending until showEvent applies it.
    if (m_pending == Pending::None || !isVisible())
        return;
    ensureView();
    if (!m_view)
        return;
    if (m_pending == Pending::Address)
        m_view->load(urlFor(m_lastAddress));
    else
        m_view->setHtml(m_lastHtml, QUrl(QStringLiteral("http://localhost/")));
    m_pending = Pending::None;
}

void BrowserPane::findInPage()
{
    m_findBar->show();
    // Selecting the old text lets new typing replace it.
    m_findText->setFocus();
    m_findText->selectAll();
}

void BrowserPane::findNext(bool backward)
{
    // Before a view exists there is no page to search.
    if (!m_view)
        return;
    m_view->findText(
        m_findText->text(), backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void BrowserPane::printPreview(int timeoutMs)
{
    // fail always throws, so each step after a check runs only when that check passed.
    const auto fail = [](const QString& reason) {
        throw Failure(
            QStringLiteral("PrintPreviewError"), QStringLiteral("Baskı önizlemesi açılamadı: ") + reason);
    };
    ensureView();
    if (!m_view)
        fail(QStringLiteral("sayfayı gösteren tarayıcı bileşeni yok."));
    // The page is rendered to PDF (vector, text kept) and the preview draws that document. The
    // answer may come late or never (a print of the page already under way): it is awaited for
    // a while only, and state it writes to outlives this call.
    struct Answer
    {
        bool given = false;
        QByteArray pdf;
        QPointer<QEventLoop> loop;
    };
    // The callback shares Answer, so a late answer still writes to a live object. The QPointer
    // becomes null once the local loop is gone, so such an answer quits nothing.
    const auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    // The timer is tied to the loop, so it cannot fire once the loop is destroyed.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    m_view->page()->printToPdf([answer](const QByteArray& data) {
        answer->given = true;
        answer->pdf = data;
        if (answer->loop)
            answer->loop->quit();
    });
    // The answer may already have arrived, and then no loop is entered. While waiting, user input
    // is held back.
    if (!answer->given)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answer->given)
        fail(QStringLiteral("sayfa zamanında yazdırmaya hazırlanamadı."));
    if (answer->pdf.isEmpty())
        fail(QStringLiteral("sayfa yazdırmaya hazırlanamadı."));

    QPdfDocument document;
    // The PDF is read from memory through a buffer over the received bytes.
    QBuffer buffer(&answer->pdf);
    buffer.open(QIODevice::ReadOnly);
    document.load(&buffer);
    // A document without pages is treated as unreadable too.
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
        fail(QStringLiteral("sayfanın baskı görüntüsü okunamadı."));

    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, window());
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Baskı Önizleme"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&document](QPrinter* p) {
        QPainter painter(p);
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0)
                p->newPage();
            // Each page is scaled to fit the viewport with its aspect ratio kept and drawn at the
            // top-left corner. For example, a 595×842 point page in a 4000×6000 viewport becomes
            // about 4000×5661.
            const QRect target = painter.viewport();
            const QSizeF pageSize = document.pagePointSize(i);
            QSize size = pageSize.scaled(target.size(), Qt::KeepAspectRatio).toSize();
            // The page is rendered at twice the drawn size, and drawImage scales the image down
            // into the target rectangle.
            const QImage image = document.render(i, size * 2);
            painter.drawImage(QRect(target.topLeft(), size), image);
        }
    });
    // The dialog runs through DialogHook with the page address as its text, so a queued answer or
    // driver can take the user's part.
    DialogHook::run(preview, m_lastAddress);
}
