# Precompiled headers: the Qt and standard headers nearly every source includes take most
# of a translation unit's compile time. Each target builds its own, so compile flags and
# definitions always match; ccache keeps them with sloppiness for precompiled headers.
set(KEM_PCH_CORE
  <QByteArray> <QList> <QString> <QStringList> <QVariant>
  <algorithm> <functional> <map> <memory> <string> <utility> <vector>)
set(KEM_PCH_GUI ${KEM_PCH_CORE} <QImage> <QPainter> <QWidget>)
set(KEM_PCH_TEST ${KEM_PCH_CORE} <QDir> <QFile> <QTemporaryDir> <gtest/gtest.h>)

option(KEM_PCH "Precompile the common Qt and standard headers" ON)

function(kem_precompile target kind)
  if(KEM_PCH)
    target_precompile_headers(${target} PRIVATE ${KEM_PCH_${kind}})
  endif()
endfunction()
