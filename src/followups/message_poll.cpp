#include "message_poll.h"

#include "data/query.h"
#include "session/session_state.h"

#include <vector>

MessagePoll::MessagePoll(PageContext context)
    : m_session(context.session)
    , m_wan_ip_no(std::make_unique<Query>(context.connection))
    , m_temp1(std::make_unique<Query>(context.connection))
{ }

MessagePoll::~MessagePoll() = default;

int MessagePoll::Timer1Timer(const Present& present)
{
    const QString cariKodu = m_session.cari_kodu;
    if (cariKodu.trimmed().isEmpty())
        return 0;

    m_wan_ip_no->close();
    m_wan_ip_no->clear();
    m_wan_ip_no->setSql(valid_messages_sql());
    m_wan_ip_no->open();
    // the rows are read first: presenting a message may run a nested event loop
    std::vector<ServerMessage> messages;
    for (; !m_wan_ip_no->eof(); m_wan_ip_no->next())
        messages.push_back(ServerMessage::fromRow(*m_wan_ip_no));
    m_wan_ip_no->close();

    int presented = 0;
    for (const ServerMessage& message : messages) {
        m_temp1->close();
        m_temp1->clear();
        m_temp1->setSql(message_received_sql(message.kodu, cariKodu));
        m_temp1->open();
        const bool received = !m_temp1->isEmpty();
        m_temp1->close();
        if (received)
            continue;
        m_temp1->clear();
        m_temp1->setSql(mark_message_received_sql(message.kodu, cariKodu));
        m_temp1->execSql();
        ++presented;
        if (present)
            present(message);
    }
    return presented;
}
