#pragma once

#include <QHeaderView>
#include <QPixmap>
#include <functional>
#include <optional>

class QPainter;
class ValueFilterProxy;

// The filter button of a header section: a small triangle at its bottom right, dark while the
// column is filtered.
QRect filter_button_rect(const QRect& section);
void draw_filter_button(QPainter* painter, const QRect& section, bool active);
// What a caption needs beside its text for the button.
constexpr int filter_button_room = 11;

// A header with a filter button in every section. A click on a button opens the column's
// value list under the section ("(Tümü)" and the values; the chosen one filters the proxy).
// A section may show a picture instead of its caption.
class FilterButtonHeader final : public QHeaderView
{
    Q_OBJECT

public:
    FilterButtonHeader(ValueFilterProxy* proxy, QWidget* parent);

    // Off: the sections show no button and take no room for one (a grid without filters).
    void setFilterButtons(bool on) { m_filterButtons = on; }
    bool filterButtons() const { return m_filterButtons; }
    // Where a choice in a filter's popup goes instead of straight to the proxy: the column and
    // the chosen value, nullopt for "(Tümü)".
    void setFilterChosen(std::function<void(int column, const std::optional<QString>& value)> chosen)
    {
        m_filterChosen = std::move(chosen);
    }
    // The picture a section shows instead of its caption; a null pixmap for the caption.
    void setSectionPicture(std::function<QPixmap(int logical)> picture)
    {
        m_sectionPicture = std::move(picture);
    }

    // The width the section's caption needs, without the filter button.
    int captionWidth(int logical) const { return QHeaderView::sectionSizeFromContents(logical).width(); }

    // The popup of a column's filter; `choose` stands in for the menu (tests): it gets the
    // offered texts and returns the index of the chosen one, -1 for none.
    void showFilterPopup(int column);
    static void setPopupChooser(std::function<int(const QStringList&)> choose);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sectionSizeFromContents(int logical) const override;

private:
    ValueFilterProxy* m_proxy;
    bool m_filterButtons = true;
    std::function<void(int, const std::optional<QString>&)> m_filterChosen;
    std::function<QPixmap(int)> m_sectionPicture;
};
