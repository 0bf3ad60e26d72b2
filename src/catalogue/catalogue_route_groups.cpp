/*
 * Turns the criteria of a search into the group look-up its route needs, then runs that look-up on
 * a connection. route_group_lookup only reads and trims the criteria, and look_up_route_groups
 * only dispatches on the kind it is given.
 */
#include "catalogue_route_groups.h"

#include "common/server_helpers.h"
#include "data/text_utils.h"

RouteGroupLookup route_group_lookup(const CatalogueCriteria& criteria)
{
    switch (catalogue_route(criteria)) {
    case CatalogueRoute::Oem:
        return { RouteGroupLookup::Kind::Oem, trim_text(criteria.oem_no), {} };
    case CatalogueRoute::Vehicle: {
        // A model that trims to nothing falls back to the brand look-up, so a model of spaces
        // alone counts as no model.
        const QString model = trim_text(criteria.arac_model);
        if (!model.isEmpty())
            return { RouteGroupLookup::Kind::VehicleModel, trim_text(criteria.arac_marka), model };
        return { RouteGroupLookup::Kind::VehicleBrand, trim_text(criteria.arac_marka), {} };
    }
    case CatalogueRoute::Text:
        break;
    }
    return {};
}

QString look_up_route_groups(Connection& connection, const RouteGroupLookup& lookup)
{
    switch (lookup.kind) {
    case RouteGroupLookup::Kind::Oem:
        return oem_group(connection, lookup.first);
    case RouteGroupLookup::Kind::VehicleBrand:
        return vehicle_brand_group(connection, lookup.first);
    case RouteGroupLookup::Kind::VehicleModel:
        return vehicle_model_group(connection, lookup.first, lookup.second);
    // None, which the text route gives, runs no statement and yields the empty text.
    case RouteGroupLookup::Kind::None:
        break;
    }
    return {};
}
