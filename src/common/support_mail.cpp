#include "support_mail.h"

#include "data/deployment_settings.h"
#include "session/session_state.h"

QString support_mail_address()
{
    return read_deployment_settings(session_state().program_folder).support_mail;
}
