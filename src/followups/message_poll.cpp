/*
 * Checks the server for new messages for the session's customer code. MessagePoll keeps two
 * queries on the same connection: one reads the messages valid now, and the other checks and
 * writes receipts. Timer1Timer reads all valid rows first. Then, for each message, it looks for a
 * receipt and skips the message when one exists; otherwise it writes the receipt before handing
 * the message to present.
 */
#include "message_poll.h"

#include "data/query.h"
#include "session/session_state.h"

#include <vector>

MessagePoll::MessagePoll(PageContext context)
    : m_session(context.session)
    , m_validMessages(std::make_unique<Query>(context.connection))
    , m_receipts(std::make_unique<Query>(context.connection))
{ }

MessagePoll::~MessagePoll() = default;

int MessagePoll::Timer1Timer(const Present& present)
{
    const QString cariKodu = m_session.cari_kodu;
    // A blank or whitespace-only customer code means no customer is chosen: nothing runs and 0 is
    // returned.
    if (cariKodu.trimmed().isEmpty())
        return 0;

    m_validMessages->close();
    m_validMessages->clear();
    m_validMessages->setSql(valid_messages_sql());
    m_validMessages->open();
    // the rows are read first: presenting a message may run a nested event loop
    std::vector<ServerMessage> messages;
    for (; !m_validMessages->eof(); m_validMessages->next())
        messages.push_back(ServerMessage::fromRow(*m_validMessages));
    m_validMessages->close();

    int presented = 0;
    for (const ServerMessage& message : messages) {
        m_receipts->close();
        m_receipts->clear();
        m_receipts->setSql(message_received_sql(message.kodu, cariKodu));
        m_receipts->open();
        // A single row (the statement uses limit 1) is enough to count the message as received.
        const bool received = !m_receipts->isEmpty();
        m_receipts->close();
        if (received)
            continue;
        m_receipts->clear();
        // The receipt is written before present runs, so a message whose presenting fails is still
        // not shown again.
        m_receipts->setSql(mark_message_received_sql(message.kodu, cariKodu));
        m_receipts->execSql();
        ++presented;
        // A message counts as presented even when no present callback was given.
        if (present)
            present(message);
    }
    return presented;
}
