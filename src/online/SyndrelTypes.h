#pragma once

#include <cstdint>

namespace Holvaren::Syndrel {

// Result code of a request: 0 success, -1 the service wants a new login (handled inside the client), -100 no
// usable reply (no connection, a time-out, a status other than 200, a reply that is not of the stated form);
// any other value is the service's own code, passed on unchanged.
enum Error : int32_t {
    ERROR_NONE = 0,
    ERROR_NEED_LOGIN = -1,
    ERROR_CONNECTION = -100,
};

// Sort order of a ranking: 0 is sent as "ASC", 1 as "DESC"; any other value leaves the parameter out.
enum class Sort : int32_t {
    ASC = 0,
    DESC = 1,
};

// Currency of "items/buy": 0 is sent as "GOLD", 1 as "POINT"; any other value leaves the parameter out.
enum class PurchaseType : int32_t {
    GOLD = 0,
    POINT = 1,
};

// Mail box of "mails/list": 0 is sent as "SEND", 1 as "RECV"; any other value leaves the parameter out.
enum class MailType : int32_t {
    SEND = 0,
    RECV = 1,
};

} // namespace Holvaren::Syndrel
