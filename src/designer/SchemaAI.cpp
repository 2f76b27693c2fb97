/*
 * Writes the instructions that fix the JSON shape of an answer, condenses an existing design into
 * a few lines of text, and turns an answer back into a schema. The prompt and the reader form a
 * pair: the keys and values the prompt lists have to stay ones SchemaFromJSON can read. The two
 * hooks are static state shared by all callers, and nothing here calls them.
 */
#include "designer/SchemaAI.h"

#include "designer/SchemaFile.h"
#include "designer/SchemaDDLWriter.h"

#include <algorithm>

namespace qv {

// Calling it while empty throws std::bad_function_call, hence the test before each use.
TSDSchemaAI::THandler TSDSchemaAI::RequestHandler;
std::function<bool(int)> TSDSchemaAI::ProgressHook;

QString TSDSchemaAI::SystemPrompt(TSQLDialect dialect)
{
    // Starts with a full stop because it is appended right after the dialect's label and ends that
    // sentence.
    static const char *const Block =
        ".\n"
        "\n"
        "Schema JSON atteso (rispetta esattamente questa struttura):\n"
        "{\n"
        "  \"name\": \"NomeSchema\",\n"
        "  \"tables\": [\n"
        "    { \"name\": \"NomeTabella\", \"comment\": \"descrizione\",\n"
        "      \"x\": 50, \"y\": 50, \"w\": 220, \"collapsed\": false,\n"
        "      \"columns\": [\n"
        "        { \"name\": \"id\", \"type\": \"integer\", \"len\": 0, \"prec\": 0, \"scale\": 0,\n"
        "          \"nullable\": false, \"pk\": true, \"ai\": true, \"unique\": false,\n"
        "          \"default\": \"\", \"check\": \"\", \"comment\": \"\", \"custom\": \"\" }\n"
        "      ]\n"
        "    }\n"
        "  ],\n"
        "  \"fkeys\": [\n"
        "    { \"name\": \"fk_nome\", \"src\": \"TabellaSrc\", \"dst\": \"TabellaDst\",\n"
        "      \"src_cols\": [\"col_src\"], \"dst_cols\": [\"col_dst\"],\n"
        "      \"on_delete\": \"cascade\", \"on_update\": \"no_action\" }\n"
        "  ]\n"
        "}\n"
        "\n"
        "Valori \"type\" ammessi: integer, bigint, smallint, tinyint, numeric, decimal, float, double, real, char, varchar, "
        "text, nchar, nvarchar, ntext, date, time, datetime, timestamp, boolean, blob, guid, json, custom.\n"
        "Valori \"on_delete\"/\"on_update\": no_action, cascade, set_null, set_default, restrict.\n"
        "Non aggiungere commenti nel JSON. Non usare backtick. Solo JSON puro.";
    return QString::fromUtf8("Sei un esperto di database design. Devi rispondere ESCLUSIVAMENTE con un oggetto JSON valido, "
                             "senza testo prima o dopo, senza backtick, senza markdown. Il dialetto SQL target \u00e8: ") +
           DDLDialectLabel(dialect) + QString::fromUtf8(Block);
}

QString TSDSchemaAI::SchemaSummary(const TSDSchema &schema)
{
    // Types, nullability and defaults are left out. A table orders with key id and a column total
    // becomes "  orders: id(PK), total".
    QString s = QStringLiteral("Schema \"") + schema.Name + QString::fromUtf8("\" \u2014 ") + QString::number(schema.Tables.size()) +
                QStringLiteral(" tabelle:\n");
    for (const TSDTable &t : schema.Tables) {
        QStringList cols;
        for (const TSDColumn &c : t.Columns)
            cols << c.Name + (c.PrimaryKey ? QStringLiteral("(PK)") : QString());
        s += QStringLiteral("  ") + t.Name + QStringLiteral(": ") + cols.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    // Only the two tables are given, not the columns that pair them.
    for (const TSDForeignKey &k : schema.ForeignKeys)
        s += QStringLiteral("  FK ") + k.Name + QStringLiteral(": ") + k.SourceTable + QString::fromUtf8(" \u2192 ") + k.TargetTable +
             QLatin1Char('\n');
    return s;
}

bool TSDSchemaAI::ParseSchemaReply(const QString &answer, TSDSchema &schema)
{
    // Nested objects close earlier, so the cut runs to the last brace. In 'Ecco: {"name":"S"} ok'
    // first is 6 and last is 17, which takes 12 characters.
    const qsizetype first = answer.indexOf(QLatin1Char('{'));
    const qsizetype last = answer.lastIndexOf(QLatin1Char('}'));
    const QString text = (first >= 0 && last > first) ? answer.mid(first, last - first + 1) : answer;
    // Parsing fills a local, so a failure halfway cannot leave the caller's schema partly
    // overwritten.
    TSDSchema read;
    if (!SchemaFromJSON(read, text))
        return false;
    // A schema whose tables have no columns would only wipe the design.
    if (std::none_of(read.Tables.cbegin(), read.Tables.cend(),
                     [](const TSDTable &t) { return !t.Name.isEmpty() && !t.Columns.isEmpty(); }))
        return false;
    // One named table with columns is enough to get here; others may still lack either.
    schema = std::move(read);
    return true;
}

} // namespace qv
