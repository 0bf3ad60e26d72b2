#pragma once

#include "common/page_context.h"
#include "followups/server_message.h"

#include <functional>
#include <memory>

class Query;

// The message poll (`Timer1Timer`): asks the server (on the context's connection) for the
// messages valid now (its own clock decides) and hands each one the customer code of the
// context's session has not received yet to `present`, after marking it received, so a
// message comes at most once per customer code.
// Nothing happens while no customer is chosen (a sales representative before the choice).
// A failing statement goes to the caller; the messages not handled yet come at a later poll.
class MessagePoll final
{
public:
    using Present = std::function<void(const ServerMessage&)>;

    explicit MessagePoll(PageContext context);
    ~MessagePoll();

    // Returns how many messages were presented.
    int Timer1Timer(const Present& present);

private:
    const SessionState& m_session;
    std::unique_ptr<Query> m_validMessages;
    std::unique_ptr<Query> m_receipts;
};
