// Diagram checks run before every SQL refresh: join type clashes, relation cycles,
// SUM/AVG on non-numeric columns, plain columns beside aggregates and what the dialect cannot write.
#pragma once

#include "platform/SQLDialect.h"
#include "querybuilder/QBModel.h"

#include <vector>

namespace qv {

// 1 numeric, 2 date/time, 0 other; decided by words contained in the upper-cased type.
int ColumnTypeFamily(const QString &typeText);
bool TypesCompatible(const QString &a, const QString &b);
bool IsNumericType(const QString &typeText);
bool HasCycle(const TQBModel &model);

struct TQBValidationResult {
    std::vector<TQBValidationMessage> Messages;
    bool CycleFound = false;
    // Every message as "[ERR] "/"[WARN] " + text + "\n", in order.
    QString Text() const;
    bool HasErrors() const;
};

struct TQBGenerationReport;

// The checks of the diagram, then what `dialect` cannot write of it (lock hints left out,
// values the columns cannot hold, joins the engine lacks); `generated` is the report of a
// generation for that dialect already done, so the statement is not worked out twice.
TQBValidationResult ValidateModel(const TQBModel &model, TSQLDialect dialect = sdStandard,
                                  const TQBGenerationReport *generated = nullptr);

} // namespace qv
