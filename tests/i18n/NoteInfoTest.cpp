// The multilingual note component: nine owned string lists with copy-on-write
// property semantics and property streaming.
#include "i18n/InfoNotesMultiLingua.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

using qv::TNoteInfo;

TEST(NoteInfo, HasNineListPropertiesInOrderAllEmpty)
{
    TNoteInfo note;
    const QMetaObject *mo = note.metaObject();
    QStringList names;
    // Starting at propertyOffset leaves out the properties inherited from QObject, such as
    // objectName.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        names << QString::fromLatin1(mo->property(i).name());
        EXPECT_EQ(mo->property(i).metaType(), QMetaType::fromType<QStringList>());
    }
    // The comparison includes the order, so swapping two property declarations fails the test.
    EXPECT_EQ(names, (QStringList{"ItText", "EnText", "DeText", "FrText", "EsText", "PtText", "RuText", "JaText", "ZhText"}));
    for (const QString &n : names)
        EXPECT_TRUE(note.property(n.toLatin1()).toStringList().isEmpty()) << n.toStdString();
}

TEST(NoteInfo, WritingCopiesTheLinesIntoTheOwnList)
{
    TNoteInfo note;
    // The reference is taken before the write so that the address check below can tell a refilled
    // list from a replaced one.
    QStringList &own = note.EnText();
    QStringList source = {"first line", "second line"};
    note.SetEnText(&source);
    // Both changes hit the source after the write; neither may show in the note.
    source << "added later";
    source[0] = "changed";
    EXPECT_EQ(note.EnText(), (QStringList{"first line", "second line"}));
    EXPECT_EQ(&own, &note.EnText()); // the list object itself is kept
    EXPECT_EQ(own.size(), 2);
    EXPECT_TRUE(note.ItText().isEmpty());
}

TEST(NoteInfo, WritingNullClearsTheList)
{
    TNoteInfo note;
    QStringList lines = {"x"};
    note.SetZhText(&lines);
    QStringList &own = note.ZhText();
    // A null pointer is a valid argument: it empties the list in place, so references handed out
    // earlier stay usable.
    note.SetZhText(static_cast<const QStringList *>(nullptr));
    EXPECT_TRUE(note.ZhText().isEmpty());
    EXPECT_EQ(&own, &note.ZhText());
    note.SetZhText(&note.ZhText()); // assigning a list to itself keeps it
    EXPECT_TRUE(note.ZhText().isEmpty());
}

TEST(NoteInfo, StreamingThroughPropertiesLeavesMissingOnesEmpty)
{
    QObject owner;
    // Owned by its QObject parent, which deletes it at the end of the test.
    auto *stored = new TNoteInfo(&owner);
    EXPECT_EQ(stored->parent(), &owner);
    // The empty middle line must survive, since it is part of the text.
    QStringList it = {"Riga uno", "", "Riga tre"};
    stored->SetItText(&it);
    QStringList ja = {"一行目"};
    stored->SetJaText(&ja);

    // A stored layout holding only the Italian text.
    TNoteInfo loaded;
    // setProperty returns true only for a declared property that accepts the value; a misspelt
    // name would add a dynamic property and return false.
    ASSERT_TRUE(loaded.setProperty("ItText", stored->property("ItText")));
    EXPECT_EQ(loaded.ItText(), it);
    EXPECT_TRUE(loaded.JaText().isEmpty());
    // Reading a property out for the copy leaves the source note as it was.
    EXPECT_EQ(stored->property("JaText").toStringList(), ja);
}
