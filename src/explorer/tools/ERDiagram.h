// The ER diagram of a database: its model (tables with columns and key flags,
// foreign-key column links), the catalogue reading with one query per object
// kind, the grid layout and the self-contained HTML page that draws it.
#pragma once

#include "platform/SQLDialect.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace qv {

class TDBConnection;

struct TERDColumn {
    QString ColumnName;
    QString TypeName;
    bool IsPrimaryKey = false;
    bool IsForeignKey = false;
    QString RefTableName;
};

struct TERDTable {
    QString Schema; // empty where the engine has no schemas
    QString TableName;
    std::vector<TERDColumn> Columns;
    // Identity of the table on the diagram: schema and name, so same-named
    // tables of two schemas stay apart.
    QString Key() const;
};

// One referencing column of a foreign key.
struct TERDForeignKey {
    QString Schema;
    QString TableName;
    QString ColumnName;
    QString RefSchema;
    QString RefTableName;
    QString RefColumnName;
    QString Key() const;
    QString RefKey() const;
};

QString ERDTableKey(const QString &schema, const QString &table);

struct TERDSchema {
    std::vector<TERDTable> Tables;
    std::vector<TERDForeignKey> ForeignKeys;
};

struct TERDReadResult {
    bool Ok = false;
    QString Error;       // the failed listing's message
    QString Warning;     // a detail listing (columns, keys) that failed; the diagram is drawn without it
    int QueryCount = 0;  // catalogue statements sent
    TERDSchema Schema;
};

// Reads base tables with columns, primary keys and foreign keys. The table
// listing's failure fails the read; a failure of a detail listing keeps the
// tables and says which part is missing in Warning.
TERDReadResult ReadERDSchema(const TDBConnection &conn);

struct TERDLine {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct TERDLayout {
    std::map<QString, int> Left; // by TERDTable::Key()
    std::map<QString, int> Top;
    int Width = 940;
    int Height = 80;
};

// Row-major grid of four columns, 225 apart from 20. A box's top is its grid
// row times its own allowance (16 per shown column plus 76) from 20, pushed
// down below the box above it in the same grid column when that one reaches further.
TERDLayout LayoutERD(const std::vector<TERDTable> &tables);
// From the referencing box's right edge to the referenced box's left edge,
// 14 below their tops; none when either table is not on the diagram.
std::optional<TERDLine> PlaceERDLine(const TERDLayout &layout, const TERDForeignKey &fk);

// Boxes are drawn exactly 185 wide, the width the arrows leave from.
constexpr int ERDBoxWidth = 185;
constexpr int ERDMaxRows = 12;

QString ERDHtmlEscape(const QString &text);
// The whole page on one line.
QString BuildERDHtml(const TERDSchema &schema, const TERDLayout &layout);
// "ERD — <database>  (<n> tabelle, <m> FK)"
QString ERDWindowCaption(const QString &database, int tables, int foreignKeys);

} // namespace qv
