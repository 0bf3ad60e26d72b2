#pragma once

#include "catalogue/catalogue_criteria.h"

#include <QString>

class Connection;

// The group look-up a criteria search needs before its statement can be built: the OEM
// group of the number on the OEM route, the groups of the vehicle model (when a model is
// given) or of the brand on the vehicle route, none on the text route.
struct RouteGroupLookup
{
    enum class Kind
    {
        None,
        Oem,
        VehicleBrand,
        VehicleModel
    };
    Kind kind = Kind::None;
    QString first; // the trimmed OEM number or brand
    QString second; // the trimmed model (VehicleModel only)

    bool operator==(const RouteGroupLookup&) const = default;
};
RouteGroupLookup route_group_lookup(const CatalogueCriteria& criteria);

// Runs the look-up (oem_group, vehicle_model_group or vehicle_brand_group on the connection
// given; oem_group shows its wait frame) and returns its group list; the empty text for None.
QString look_up_route_groups(Connection& connection, const RouteGroupLookup& lookup);
