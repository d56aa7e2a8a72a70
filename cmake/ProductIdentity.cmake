# The product's identity, defined once in IDENTITY and VERSION (beside this project's top-level
# CMakeLists.txt). Sets QT2914_* variables for the plug-in target and generates ProductIdentity.h
# for the code (target qt2914_identity). A missing or empty key stops the configuration.

file(STRINGS ${PROJECT_SOURCE_DIR}/IDENTITY qt2914_identity_lines REGEX "^[A-Z_]+=")
foreach(line IN LISTS qt2914_identity_lines)
    string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${line}")
    set(qt2914_identity_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
foreach(key PRODUCT_NAME VENDOR VENDOR_DOMAIN MANUFACTURER_CODE PLUGIN_CODE)
    if(NOT qt2914_identity_${key})
        message(FATAL_ERROR "IDENTITY has no ${key}")
    endif()
endforeach()

set(QT2914_PRODUCT_NAME "${qt2914_identity_PRODUCT_NAME}")
set(QT2914_VENDOR "${qt2914_identity_VENDOR}")
set(QT2914_VENDOR_DOMAIN "${qt2914_identity_VENDOR_DOMAIN}")
set(QT2914_MANUFACTURER_CODE "${qt2914_identity_MANUFACTURER_CODE}")
set(QT2914_PLUGIN_CODE "${qt2914_identity_PLUGIN_CODE}")
set(QT2914_VERSION_TEXT "${PROJECT_VERSION}")
math(EXPR QT2914_VERSION_CODE
     "(${PROJECT_VERSION_MAJOR} << 16) + (${PROJECT_VERSION_MINOR} << 8) + ${PROJECT_VERSION_PATCH}"
     OUTPUT_FORMAT HEXADECIMAL)

# the name in folder and file names: "Sonovra QT2914" -> "SonovraQT2914"
string(REPLACE " " "" QT2914_PRODUCT_KEY "${QT2914_PRODUCT_NAME}")
string(TOLOWER "${QT2914_PRODUCT_KEY}" qt2914_product_lower)

# the domain reversed: "velmor.com" -> "com.velmor"
string(REPLACE "." ";" qt2914_domain_parts "${QT2914_VENDOR_DOMAIN}")
list(REVERSE qt2914_domain_parts)
list(JOIN qt2914_domain_parts "." qt2914_domain_reversed)

# Every preset file carries this identifier and the reader compares it exactly: changing the name
# or the domain makes every preset made so far unreadable.
set(QT2914_PRODUCT_ID "${qt2914_domain_reversed}.${qt2914_product_lower}")
set(QT2914_BUNDLE_ID "${QT2914_PRODUCT_ID}")
set(QT2914_VENDOR_WEBSITE "https://${QT2914_VENDOR_DOMAIN}")
set(QT2914_PRODUCT_PAGE "https://${QT2914_VENDOR_DOMAIN}/${qt2914_product_lower}")
set(QT2914_DOWNLOAD_PAGE "${QT2914_PRODUCT_PAGE}/download")
set(QT2914_SUPPORT_EMAIL "support@${QT2914_VENDOR_DOMAIN}")

# Where the product's files live, below the user's Documents folder and below the machine's common
# program-data folder (C:\ProgramData on Windows, /opt on Linux). The plug-in reads these names
# (ProductFolders, through ProductIdentity.h) and the Windows installer writes them: both take
# them from here. Each list is one folder name per element.
set(QT2914_USER_PRESET_PATH "${QT2914_VENDOR};Presets;${QT2914_PRODUCT_KEY}")
set(QT2914_SETTINGS_PATH "${QT2914_VENDOR};Settings")
set(QT2914_SETTINGS_FILE "${QT2914_PRODUCT_KEY}.setting")
set(QT2914_FACTORY_SETS_PATH "${QT2914_VENDOR};Default Presets;${QT2914_PRODUCT_KEY}")
# the factory set of this release, and the older set that only seeds a missing user preset folder
set(QT2914_FACTORY_SET "Ver.1.0.0")
set(QT2914_FACTORY_SET_FALLBACK "All")
set(QT2914_MANUAL_PATH "${QT2914_VENDOR};User Manuals")
set(QT2914_MANUAL_FILE "${QT2914_PRODUCT_KEY} Manual.pdf")

# the version resources of the Windows deliverables and of the installer
set(QT2914_COPYRIGHT "Copyright (C) ${QT2914_VENDOR}. Free software under the GNU General Public License, version 3.")

# The file names of the deliverables ("SonovraQT2914.vst3", "SonovraQT2914.dll"); hosts still show
# the product name.
set(QT2914_FILE_NAME "${QT2914_PRODUCT_KEY}")

# the folder lists above as C++ initialisers: "Velmor", "Presets", "SonovraQT2914"
foreach(path USER_PRESET SETTINGS FACTORY_SETS MANUAL)
    list(JOIN QT2914_${path}_PATH "\", \"" qt2914_joined)
    set(QT2914_${path}_PATH_CXX "\"${qt2914_joined}\"")
endforeach()

set(qt2914_identity_dir ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProductIdentity.h.in ${qt2914_identity_dir}/ProductIdentity.h @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/IDENTITY)

add_library(qt2914_identity INTERFACE)
target_include_directories(qt2914_identity INTERFACE ${qt2914_identity_dir})
