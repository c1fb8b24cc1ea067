# Values that differ per build (service addresses, keys, ids) live here, never in the source.
# The defaults are placeholders that reach no real service.
set(QEL_APPLICATION_CODE "00000000000000000000000000000000" CACHE STRING
    "Application code sent to the player-data service (32 lower-case hexadecimal digits)")
set(QEL_SERVICE_URL "http://127.0.0.1:8080/api/" CACHE STRING
    "Base URL of the player-data service (the local fake by default; a release build gives the service's https address)")
set(QEL_SERVICE_DEBUG_URL "http://127.0.0.1:8080/api/" CACHE STRING
    "Base URL of the player-data service's debug instance")
set(QEL_UUID_KEY "Qk7Hr2mVx9Lc4Tz8W" CACHE STRING
    "Key that scrambles the stored player credential (17 letters and digits)")
set(QEL_AD_LOCATION_ID "00000" CACHE STRING "Ad location id of the banner (five digits)")
set(QEL_SHARE_URL "https://share.invalid/intent/post?status=" CACHE STRING
    "Status-posting address for shared texts; ends in the query key \"status\" and its equals sign")

# Trees configured before the placeholders took the form the service and the share code expect keep the old
# cached values; move exactly those to the current placeholders.
if(QEL_APPLICATION_CODE STREQUAL "qel-local-app")
    set_property(CACHE QEL_APPLICATION_CODE PROPERTY VALUE "00000000000000000000000000000000")
endif()
if(QEL_SHARE_URL STREQUAL "https://share.invalid/intent/post?text=")
    set_property(CACHE QEL_SHARE_URL PROPERTY VALUE "https://share.invalid/intent/post?status=")
endif()

# The login's body carries the player credential: plain http is only for a service on this machine.
foreach(setting QEL_SERVICE_URL QEL_SERVICE_DEBUG_URL)
    set(address "${${setting}}")
    if(NOT address MATCHES "^https?://[^/]+/(.*/)?api/$")
        message(FATAL_ERROR "${setting} must be an http or https address whose path ends in /api/: ${address}")
    endif()
    if(address MATCHES "^http://" AND
       NOT address MATCHES "^http://(localhost|127\\.[0-9]+\\.[0-9]+\\.[0-9]+|\\[::1\\])(:[0-9]+)?/")
        message(FATAL_ERROR "${setting} is plain http to a host other than this machine; use https: ${address}")
    endif()
endforeach()
if(NOT QEL_UUID_KEY MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "QEL_UUID_KEY must be 17 letters and digits")
endif()
string(LENGTH "${QEL_UUID_KEY}" QEL_UUID_KEY_LENGTH)
if(NOT QEL_UUID_KEY_LENGTH EQUAL 17)
    message(FATAL_ERROR "QEL_UUID_KEY must be 17 letters and digits")
endif()

set(QEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${QEL_GENERATED_DIR}/BuildSettings.h @ONLY)
