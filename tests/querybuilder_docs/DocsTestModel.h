// Fixtures of the query documents tests: a diagram that uses every kind of record.
#pragma once

#include "querybuilder/QBModel.h"

#include <QFile>
#include <QString>

namespace docstest {

// Fills `m` with one node of each kind, fields with every option group, both kinds of
// relation, two CTEs and a WHERE group with conditions; texts carry characters that
// need escaping.
void BuildFullModel(qv::TQBModel &m);

QString ReadData(const QString &name);
QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);

} // namespace docstest
