/*
 * Keeps the route table. Exact paths live in a hash under their normalized form. Prefixes live in
 * a list kept longest first, so find can take the first prefix that matches. find tries the exact
 * table before any prefix.
 */
#include "page_registry.h"

#include <algorithm>

QString PageRegistry::normalized(const QString& path)
{
    QString p = path.toLower();
    // A lone "/" is kept so the root stays a path. "/Download//" becomes "/download".
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

void PageRegistry::add(const QString& path, PageHandler handler, PageCost cost)
{
    m_exact.insert(normalized(path), Entry { path, std::move(handler), false, cost });
}

void PageRegistry::addForm(const QString& path, PageHandler handler)
{
    m_exact.insert(normalized(path), Entry { path, std::move(handler), true });
}

void PageRegistry::addPrefix(const QString& prefix, PageHandler handler, PageCost cost)
{
    QString p = prefix.toLower();
    if (!p.endsWith(u'/'))
        p += u'/';
    m_prefixes.append(Entry { p, std::move(handler), false, cost });
    // The sort is stable, so two prefixes of equal length keep the order they were added in, and
    // the earlier one wins in find.
    std::stable_sort(m_prefixes.begin(), m_prefixes.end(),
        [](const Entry& a, const Entry& b) { return a.path.size() > b.path.size(); });
}

const PageHandler* PageRegistry::find(
    const QString& path, QString* rest, bool* takesForm, PageCost* cost) const
{
    const auto exact = m_exact.constFind(normalized(path));
    if (exact != m_exact.cend()) {
        if (rest)
            rest->clear();
        if (takesForm)
            *takesForm = exact->takesForm;
        if (cost)
            *cost = exact->cost;
        return &exact->handler;
    }
    for (const Entry& entry : m_prefixes) {
        // The length must be strictly greater, so a path equal to the prefix itself does not match
        // and rest is never empty.
        if (path.size() > entry.path.size() && path.startsWith(entry.path, Qt::CaseInsensitive)) {
            if (rest)
                *rest = path.mid(entry.path.size());
            // Prefix routes never take a posted form.
            if (takesForm)
                *takesForm = false;
            if (cost)
                *cost = entry.cost;
            return &entry.handler;
        }
    }
    return nullptr;
}

QStringList PageRegistry::paths() const
{
    QStringList list;
    for (const Entry& entry : m_exact)
        list.append(entry.path);
    list.sort();
    return list;
}
