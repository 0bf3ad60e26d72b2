/*
 * Builds the frame the small dialogs share: a fixed-size, modal, white window whose layout stacks
 * the ribbon over the memo, placed at the centre of the primary screen. Subclasses add their
 * commands through addWindowAction, which registers each action on the window and can also mirror
 * it on the ribbon's last tab.
 */
#include "memo_dialog.h"

#include "memo.h"
#include "ribbon_bar.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

MemoDialog::MemoDialog(const QString& formName, const QString& caption, QSize clientSize, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_ribbon(new RibbonBar(this))
    , m_memo(new Memo(this))
{
    setObjectName(formName);
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setModal(true);

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The palette alone does not paint the background; auto-fill is what makes the window white.
    setAutoFillBackground(true);

    m_ribbon->addPage(QStringLiteral("İşlemler"));
    m_memo->setObjectName(QStringLiteral("memo"));
    m_memo->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ribbon);
    // Stretch factor 1 gives the memo all the height left after the ribbon, whose vertical size
    // policy is fixed.
    layout->addWidget(m_memo, 1);

    // centred on the screen, whoever the parent is
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), clientSize);
        // availableGeometry leaves out task bars; without a primary screen the window keeps the
        // position Qt gives it.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QString MemoDialog::shownText() const
{
    QString text = m_memo->toPlainText();
    qsizetype first = 0;
    // Only newline characters are stripped at the two ends, so a line of spaces still counts as
    // text: "\n\nab\n" gives "ab".
    while (first < text.size() && text.at(first) == QLatin1Char('\n'))
        ++first;
    qsizetype last = text.size();
    while (last > first && text.at(last - 1) == QLatin1Char('\n'))
        --last;
    return text.mid(first, last - first);
}

QAction* MemoDialog::addWindowAction(
    const QString& name, const QString& caption, const QList<QKeySequence>& keys, bool large)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // The window context and addAction keep the keys working anywhere in the dialog, even though
    // the memo takes no focus and the action may have no ribbon button.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    if (large)
        m_ribbon->addLargeButton(action);
    return action;
}
