# Precompiled headers for the heavy library headers nearly every file includes. Parsing asio,
# RESTinio, nlohmann-json and SOCI (service) or Qt Widgets (program) dominates each file's compile
# time; one precompiled copy per library cuts a from-scratch build by about a third.
#
#   brenmoor_precompile(<target> SERVICE)   asio/RESTinio, nlohmann-json, SOCI
#   brenmoor_precompile(<target> PROGRAM)   Qt Core, Gui, Widgets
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

function(brenmoor_precompile target kind)
  if(NOT BRENMOOR_PRECOMPILE)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${BRENMOOR_PCH_STANDARD} ${BRENMOOR_PCH_${kind}})
endfunction()
