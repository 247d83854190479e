/*
 * Gives the build's TRV_VERSION text and puts it into message patterns.
 */
#include "store/version.h"

namespace trv {

QString programVersion()
{
    return QStringLiteral(TRV_VERSION);
}

QString versioned(const QString& pattern)
{
    return pattern.arg(programVersion());
}

} // namespace trv
