# Values that differ per build (service addresses, keys, ids) live here, never in the source.
# The defaults are placeholders that reach no real service.
set(QEL_APPLICATION_CODE "qel-local-app" CACHE STRING "Application code sent to the player-data service")
set(QEL_SERVICE_URL "http://127.0.0.1:8080/api/" CACHE STRING "Base URL of the player-data service")
set(QEL_SERVICE_URL_SECURE "https://127.0.0.1:8443/api/" CACHE STRING "Base URL of the player-data service over TLS")
set(QEL_AD_LOCATION_ID "00000" CACHE STRING "Ad location id of the banner (five digits)")
set(QEL_SHARE_URL "https://share.invalid/intent/post?text=" CACHE STRING "Status-posting address for shared texts")

set(QEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${QEL_GENERATED_DIR}/BuildSettings.h @ONLY)
