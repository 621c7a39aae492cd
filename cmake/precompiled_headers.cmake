# Precompiled headers for the heavy library headers nearly every file includes: asio/RESTinio,
# nlohmann-json and SOCI (service) or Qt Core, Gui and Widgets (program).
#
#   brenmoor_precompile(<target> SERVICE)        the service and what links it
#   brenmoor_precompile(<target> PROGRAM)        the program's libraries
#   brenmoor_precompile(<target> TEST_SERVICE)   GoogleTest tests (compiled at -O0)
#   brenmoor_precompile(<target> TEST_PROGRAM)   QtTest and end-to-end tests (compiled at -O0)
#
# Each kind is precompiled once, by the first target that asks for it, and every later target of
# that kind reuses it (REUSE_FROM): a precompiled header costs as much as compiling a large file,
# and one per library added four minutes to a from-scratch build. Targets of a kind share their
# compile options (optimisation, -fPIC); a header that cannot be used is reported by
# -Winvalid-pch and the file is compiled without it.
#
# Set BRENMOOR_PRECOMPILE=OFF to build without them (to check a file includes what it uses).
option(BRENMOOR_PRECOMPILE "Use precompiled headers for the heavy library headers" ON)

set(BRENMOOR_PCH_STANDARD <algorithm> <cstdint> <functional> <map> <memory> <optional> <string>
    <utility> <vector>)
set(BRENMOOR_PCH_SERVICE <restinio/all.hpp> <nlohmann/json.hpp> <soci/soci.h>)
set(BRENMOOR_PCH_PROGRAM <QObject> <QString> <QStringList> <QVariant> <QDate> <QDateTime>
    <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QPointer> <QTimer> <QWidget>
    <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QBoxLayout> <QGridLayout> <QFrame>
    <QAbstractTableModel> <QTableView> <QHeaderView> <QPainter>)
# The tests' own: a header precompiled at -O2 cannot serve a file compiled at -O0. QtTest stays
# out, since its headers read a macro naming each test folder.
set(BRENMOOR_PCH_TEST_SERVICE <gtest/gtest.h> <nlohmann/json.hpp>)
set(BRENMOOR_PCH_TEST_PROGRAM ${BRENMOOR_PCH_PROGRAM})

function(brenmoor_precompile target kind)
  if(NOT BRENMOOR_PRECOMPILE)
    return()
  endif()
  get_property(host GLOBAL PROPERTY BRENMOOR_PCH_HOST_${kind})
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE ${BRENMOOR_PCH_STANDARD} ${BRENMOOR_PCH_${kind}})
    set_property(GLOBAL PROPERTY BRENMOOR_PCH_HOST_${kind} ${target})
  endif()
endfunction()
