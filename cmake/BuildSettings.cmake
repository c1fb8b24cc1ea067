# Values that differ per build (service addresses, keys, ids) live here, never in the source.
# The defaults are placeholders that reach no real service.
set(QEL_APPLICATION_CODE "00000000000000000000000000000000" CACHE STRING
    "Application code sent to the player-data service (32 lower-case hexadecimal digits)")
set(QEL_SERVICE_URL "http://127.0.0.1:8080/api/" CACHE STRING "Base URL of the player-data service")
set(QEL_SERVICE_URL_SECURE "https://127.0.0.1:8443/api/" CACHE STRING "Base URL of the player-data service over TLS")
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

set(QEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${QEL_GENERATED_DIR}/BuildSettings.h @ONLY)
