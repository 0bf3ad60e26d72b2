/*
 * Reads the support address from the deployment settings at each call, with no cache.
 */
#include "support_mail.h"

#include "data/deployment_settings.h"

QString support_mail_address(const QString& programFolder)
{
    return read_deployment_settings(programFolder).support_mail;
}
