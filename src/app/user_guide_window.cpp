/*
 * Provides the single user guide window and the Shift+F1 key that opens it from any window of the
 * program. open builds or reuses one UserGuideWindow, kept in a file-level guarded pointer,
 * parents it to the window the request came from and loads the requested page. openFor chooses
 * that page from the asking window's object name and, for the main window, its current page.
 * install_user_guide_key puts an application-wide event filter in place that calls openFor.
 */
#include "user_guide_window.h"

#include "app/tfiyat_ogrenme.h"
#include "common/browser_pane.h"
#include "common/dialog_helpers.h"
#include "common/failure_funnel.h"
#include "common/user_guide.h"
#include "common/window_actions.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace {

// A QPointer, so it becomes null by itself once the window closes and deletes itself through
// WA_DeleteOnClose.
QPointer<UserGuideWindow> g_window;

bool isGuideKey(const QKeyEvent* key)
{
    // The keypad flag is masked off, so only Shift alone with F1 counts; Ctrl+Shift+F1 does not.
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

class UserGuideKey final : public QObject
{
public:
    UserGuideKey(const QString& programFolder, QObject* owner)
        : QObject(owner)
        , m_programFolder(programFolder)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The main window's own action takes the key there; every other window of the program
        // (the dialogs above all, which block the main window) is served here.
        if (event->type() != QEvent::KeyPress || !isGuideKey(static_cast<QKeyEvent*>(event)))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only a window or the focused widget is served; other objects the press is delivered to,
        // such as non-widget QWindow objects, are ignored.
        if (!widget || (!widget->isWindow() && !widget->hasFocus()))
            return false;
        QWidget* window = widget->window();
        // Inside the guide window the key does nothing, so the guide never opens over itself.
        if (qobject_cast<UserGuideWindow*>(window))
            return false;
        guarded([this, window] { UserGuideWindow::openFor(window, m_programFolder); });
        // Returning true consumes the press, so the asking window never sees Shift+F1.
        return true;
    }

private:
    QString m_programFolder;
};

} // namespace

UserGuideWindow::UserGuideWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("kullanim_kilavuzu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dervani Kullanım Kılavuzu"));
    resize(1020, 760);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("kilavuz_cubugu"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);
    m_pane = new BrowserPane(this);
    m_pane->setObjectName(QStringLiteral("kilavuz_sayfasi"));
    layout->addWidget(m_pane, 1);

    const auto history = [this](bool back) {
        // The pane may have no view yet, in which case Back and Forward do nothing.
        if (QWebEngineView* view = m_pane->view())
            back ? view->back() : view->forward();
    };
    bar->addAction(add_window_action(
        this, QStringLiteral("icindekiler"), QStringLiteral("İçindekiler"), QKeySequence(Qt::Key_Home)));
    connect(action(QStringLiteral("icindekiler")), &QAction::triggered, this, [this] {
        // Home does nothing until open has stored a contents address.
        if (!m_contents.isEmpty())
            showAddress(m_contents);
    });
    bar->addAction(add_window_action(
        this, QStringLiteral("geri"), QStringLiteral("Geri"), QKeySequence(Qt::ALT | Qt::Key_Left)));
    connect(action(QStringLiteral("geri")), &QAction::triggered, this, [history] { history(true); });
    bar->addAction(add_window_action(
        this, QStringLiteral("ileri"), QStringLiteral("İleri"), QKeySequence(Qt::ALT | Qt::Key_Right)));
    connect(action(QStringLiteral("ileri")), &QAction::triggered, this, [history] { history(false); });
    bar->addAction(add_window_action(
        this, QStringLiteral("ara_bul"), QStringLiteral("Ara Bul (Ctrl+F)"), QKeySequence::Find));
    connect(action(QStringLiteral("ara_bul")), &QAction::triggered, m_pane, &BrowserPane::findInPage);
    bar->addAction(add_window_action(
        this, QStringLiteral("esc"), QStringLiteral("Esc Kapat"), QKeySequence(Qt::Key_Escape)));
    connect(action(QStringLiteral("esc")), &QAction::triggered, this, &QWidget::close);
}

QAction* UserGuideWindow::action(const QString& name) const
{
    // Looks up by object name among direct children only, which is how the constructor finds the
    // actions it just added.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void UserGuideWindow::showAddress(const QString& address)
{
    m_pane->navigate(address);
}

UserGuideWindow* UserGuideWindow::current()
{
    return g_window.data();
}

UserGuideWindow* UserGuideWindow::open(QWidget* from, const QString& programFolder, const QString& page)
{
    const QString& folder = programFolder;
    const QString address = user_guide_address(folder, page);
    // An empty address is treated as a missing guide: the message is shown and no window is
    // created or changed.
    if (address.isEmpty()) {
        show_message(
            QStringLiteral("Kullanım Kılavuzu Bulunamadı ! Program klasöründeki \"yardim\" klasörü eksik: "
                           "programı yeniden kurunuz veya bir sonraki güncellemeyi bekleyiniz."));
        return nullptr;
    }
    QWidget* owner = from ? from->window() : nullptr;
    // A window over another one would be blocked by a modal dialog in front: the guide stands
    // over the window it was asked from.
    if (g_window && g_window->parentWidget() != owner) {
        g_window->close();
        g_window = nullptr;
    }
    if (!g_window) {
        g_window = new UserGuideWindow(owner);
        // The contents address is set only when a window is created; a reused window keeps the one
        // it already has.
        g_window->m_contents = user_guide_address(folder, QStringLiteral("index.html"));
    }
    g_window->showAddress(address);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window.data();
}

UserGuideWindow* UserGuideWindow::openFor(QWidget* from, const QString& programFolder)
{
    QWidget* window = from ? from->window() : nullptr;
    const QString name = window ? window->objectName() : QString();
    QString mainPage;
    // The main window's current page narrows the choice of guide page; for every other window the
    // page comes from its object name alone.
    if (auto* main = qobject_cast<Tfiyat_ogrenme*>(window))
        mainPage = main->currentPageName();
    return open(window, programFolder, user_guide_page_for(name, mainPage));
}

void install_user_guide_key(QObject* owner, const QString& programFolder)
{
    // The filter is a child of owner, so it is deleted with owner and then stops receiving events.
    qApp->installEventFilter(new UserGuideKey(programFolder, owner));
}
