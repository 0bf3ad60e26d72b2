#pragma once

class PageRegistry;

// A family of pages (configuration files, opening pages, report pages of one kind...): one
// class that adds its routes to the table.
class PageFamily
{
public:
    virtual ~PageFamily() = default;
    virtual void addRoutes(PageRegistry& registry) = 0;
};
