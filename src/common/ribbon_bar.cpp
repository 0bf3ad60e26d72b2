/*
 * Builds the command strip as a tab widget whose pages each hold one horizontal row of buttons;
 * m_row always points at the row of the most recently added page.
 */
#include "ribbon_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

RibbonBar::RibbonBar(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("ribbon"));
    setDocumentMode(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RibbonBar::addPage(const QString& title)
{
    auto* page = new QWidget(this);
    m_row = new QHBoxLayout(page);
    m_row->setContentsMargins(4, 4, 4, 4);
    m_row->setSpacing(4);
    // The stretch is added first and stays at the row's end, because every button is inserted
    // before it.
    m_row->addStretch(1);
    addTab(page, title);
}

QToolButton* RibbonBar::addLargeButton(QAction* action)
{
    // A button added before any page gets an untitled page of its own.
    if (!m_row)
        addPage(QString());
    // The last tab's page is the one m_row belongs to, as long as pages are only added through
    // addPage.
    auto* button = new QToolButton(widget(count() - 1));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setMinimumSize(QSize(88, 64));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // before the stretch that keeps the buttons on the left
    m_row->insertWidget(m_row->count() - 1, button);
    return button;
}
