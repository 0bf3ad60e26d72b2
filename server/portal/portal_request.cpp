/*
 * Decodes an address key from the query through the request's PortalContext.
 */
#include "portal_request.h"

#include "portal_context.h"

std::optional<WebKeyContent> PortalRequest::decodedKey(const QString& key) const
{
    return context.decodeKey(queryValue(key));
}
