#pragma once

#include "followups/server_message.h"

#include <functional>
#include <memory>

class Connection;
class Query;

// The message poll (`Timer1Timer`): asks the server for the messages valid now (its own
// clock decides) and hands each one the customer code of the session has not received yet to
// `present`, after marking it received, so a message comes at most once per customer code.
// Nothing happens while no customer is chosen (a sales representative before the choice).
// A failing statement goes to the caller; the messages not handled yet come at a later poll.
class MessagePoll final
{
public:
    using Present = std::function<void(const ServerMessage&)>;

    explicit MessagePoll(Connection& connection);
    ~MessagePoll();

    // Returns how many messages were presented.
    int Timer1Timer(const Present& present);

private:
    std::unique_ptr<Query> m_wan_ip_no;
    std::unique_ptr<Query> m_temp1;
};
