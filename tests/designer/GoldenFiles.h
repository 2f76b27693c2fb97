// Golden text files of the designer's tests: compared byte for byte; on a
// mismatch the actual text is left beside the scratch folder for review.
#pragma once

#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace qvtest {

inline QString ReadGolden(const QString &name)
{
    QFile f(DataDir(QStringLiteral("designer")) + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing golden %1>").arg(name);
    return QString::fromUtf8(f.readAll());
}

inline void ExpectGolden(const QString &name, const QString &actual)
{
    const QString expected = ReadGolden(name);
    if (expected == actual)
        return;
    // QV_GOLDEN_OUT keeps the actual texts after the run (the scratch folder goes with it).
    const QString dir = qEnvironmentVariable("QV_GOLDEN_OUT", ScratchDir());
    QFile out(dir + QLatin1Char('/') + name + QStringLiteral(".actual"));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual.toUtf8());
    ADD_FAILURE() << "golden " << name.toStdString() << " differs; actual text in " << out.fileName().toStdString();
}

} // namespace qvtest
