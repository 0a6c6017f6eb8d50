#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/journal.h"

namespace {

using Place = EditHistory::Place;
using Lines = std::vector<std::string>;

journal::Header header()
{
    journal::Header h;
    h.path = "/home/u/\xe8\xa1\xa8.csv";
    h.device = 0x803;
    h.inode = 0x123456789ULL;
    h.size = 42;
    h.modifiedSeconds = 1700000000;
    h.modifiedNanoseconds = 999999999;
    h.changedSeconds = -5;
    h.changedNanoseconds = 7;
    h.lineEnd = LineEnd::Lf;
    return h;
}

// A session as the main window journals it: the history's own changes, written through
// its listener, and the document after each record.
struct Session {
    TextLines doc;
    EditHistory history;
    std::string bytes;
    std::vector<std::size_t> recordEnds; // where each record ends in bytes
    std::vector<TextLines> after;        // the document after each record
    int k = 0;

    explicit Session(const TextLines &base) : doc(base)
    {
        journal::appendHeader(bytes, header());
        recordEnds.push_back(bytes.size());
        after.push_back(doc);
        history.setListener([this](const EditHistory::Change &c) {
            journal::appendChange(bytes, c);
            recordEnds.push_back(bytes.size());
        });
    }
    template <class Edit>
    void step(Edit edit)
    {
        const TextLines before = doc;
        edit(doc);
        ASSERT_TRUE(history.record(before, Place{k, false}, doc, Place{k + 1, k % 2 == 1}));
        ++k;
        after.push_back(doc);
    }
    void undo()
    {
        history.undo(doc);
        after.push_back(doc);
    }
    void redo()
    {
        history.redo(doc);
        after.push_back(doc);
    }
};

const TextLines kBase(Lines{"h1,h2", "a,1", "b,2", "c,3", "\x82\xa0,\x81\x5c"});

// A session of every kind of change: one line rewritten, lines inserted and removed, every
// line rewritten, undo and redo, a change after an undo, lines emptied.
Session everyKind()
{
    Session s(kBase);
    s.step([](TextLines &d) { d[2] = "B,\x82\xa2"; });
    s.step([](TextLines &d) { d.insert(5, {"x,9", "y,8"}); });
    s.step([](TextLines &d) {
        const std::string moved(d[1]);
        d.erase(1);
        d.insert(3, {moved});
    });
    s.undo();
    s.undo();
    s.redo();
    s.step([](TextLines &d) { d = Lines{"\"h1\",\"h2\"", "\"1\",\"\""}; });
    s.undo();
    s.step([](TextLines &d) { d[0] = ""; });
    return s;
}

TEST(Journal, Crc32cOfTheCheckValue)
{
    EXPECT_EQ(journal::crc32c("123456789", 9), 0xE3069283U);
    // Summed in pieces as in one.
    const std::string text = "The journal of a Shift-JIS document, summed in any pieces.";
    EXPECT_EQ(journal::crc32c(text.data() + 13, text.size() - 13, journal::crc32c(text.data(), 13)),
              journal::crc32c(text.data(), text.size()));
}

TEST(Journal, Crc64AndTheContentOfLines)
{
    EXPECT_EQ(journal::crc64("123456789", 9), 0x995DC9BBDF1939FAULL);
    const std::string text = "A content summed in pieces as in one, \x82\xa0 and all.";
    EXPECT_EQ(journal::crc64(text.data() + 11, text.size() - 11, journal::crc64(text.data(), 11)),
              journal::crc64(text.data(), text.size()));
    // The content of lines is that of the bytes a save writes.
    const Lines lines{"h1,h2", "", std::string(255, 'x'), "\x82\xa0,\x81\x5c"};
    struct Case {
        LineEnds ends;
        std::string bytes;
    };
    for (const Case &c :
         {Case{LineEnd::CrLf, "h1,h2\r\n\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n"},
          Case{LineEnds(LineEnd::CrLf, false), "h1,h2\r\n\r\n" + lines[2] + "\r\n" + lines[3]},
          Case{LineEnd::Lf, "h1,h2\n\n" + lines[2] + "\n" + lines[3] + "\n"}}) {
        SCOPED_TRACE(c.bytes.size());
        const journal::Content content = journal::contentOf(TextLines(lines), c.ends);
        EXPECT_EQ(content.size, static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(content.crc, journal::crc64(c.bytes.data(), c.bytes.size()));
    }
    EXPECT_TRUE(journal::contentOf(TextLines(), LineEnd::CrLf).known());
    EXPECT_EQ(journal::contentOf(TextLines(), LineEnd::CrLf).size, 0);
}

TEST(Journal, HeaderReadsBackAsWritten)
{
    // With the content it started from, and as an earlier version wrote it: without.
    for (const bool withContent : {true, false}) {
        SCOPED_TRACE(withContent);
        journal::Header h = header();
        if (withContent)
            h.content = journal::Content{1234, 0xFEDCBA9876543210ULL};
        std::string bytes;
        journal::appendHeader(bytes, h);
        const journal::Parsed p = journal::parse(bytes);
        ASSERT_TRUE(p.valid);
        EXPECT_FALSE(p.cut);
        EXPECT_EQ(p.header.path, header().path);
        EXPECT_TRUE(p.header.sameStamp(header()));
        EXPECT_EQ(p.header.lineEnd, LineEnd::Lf);
        EXPECT_EQ(p.header.content, h.content);
        EXPECT_EQ(p.header.content.known(), withContent);
        EXPECT_EQ(p.wholeBytes, bytes.size());
        EXPECT_EQ(p.recordsStart, bytes.size());
    }
}

TEST(Journal, ReplayGivesTheDocumentAndItsUndoHistory)
{
    Session s = everyKind();
    const journal::Parsed p = journal::parse(s.bytes);
    ASSERT_TRUE(p.valid);
    EXPECT_FALSE(p.cut);
    ASSERT_EQ(p.records.size(), s.after.size() - 1);
    TextLines doc;
    EditHistory history;
    const journal::Replay r = journal::replay(p, &kBase, doc, history);
    EXPECT_TRUE(r.fitted);
    EXPECT_EQ(r.applied, p.records.size());
    EXPECT_EQ(doc.toStrings(), s.doc.toStrings());
    EXPECT_EQ(r.place, (Place{5, false}));
    // The undo history is the session's: undo leads back to the file's lines, redo forward
    // again to the journal's end.
    const auto undoAll = [](EditHistory &h, TextLines &d) {
        std::vector<Lines> seen;
        while (h.canUndo()) {
            h.undo(d);
            seen.push_back(d.toStrings());
        }
        return seen;
    };
    TextLines live = s.doc;
    EXPECT_EQ(undoAll(history, doc), undoAll(s.history, live));
    EXPECT_EQ(doc.toStrings(), kBase.toStrings());
    EXPECT_TRUE(history.atSavedPoint());
    while (history.canRedo())
        history.redo(doc);
    EXPECT_EQ(doc.toStrings(), s.doc.toStrings());
}

TEST(Journal, CutAtEveryByteReplaysToTheLastWholeRecord)
{
    Session s = everyKind();
    for (std::size_t cut = 0; cut <= s.bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        const journal::Parsed p = journal::parse(std::string_view(s.bytes).substr(0, cut));
        if (cut < s.recordEnds.front()) {
            EXPECT_FALSE(p.valid); // no whole header: nothing says whose journal it is
            continue;
        }
        ASSERT_TRUE(p.valid);
        std::size_t whole = 0;
        while (whole + 1 < s.recordEnds.size() && s.recordEnds[whole + 1] <= cut)
            ++whole;
        EXPECT_EQ(p.records.size(), whole);
        EXPECT_EQ(p.wholeBytes, s.recordEnds[whole]);
        EXPECT_EQ(p.cut, cut != s.recordEnds[whole]);
        TextLines doc;
        EditHistory history;
        journal::replay(p, &kBase, doc, history);
        EXPECT_EQ(doc.toStrings(), s.after[whole].toStrings());
    }
}

TEST(Journal, FlippedBitStopsBeforeItsRecord)
{
    Session s = everyKind();
    for (std::size_t byte = s.recordEnds.front(); byte < s.bytes.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = s.bytes;
            bytes[byte] = static_cast<char>(bytes[byte] ^ (1 << bit));
            const journal::Parsed p = journal::parse(bytes);
            std::size_t damaged = 0; // the record that holds the byte
            while (s.recordEnds[damaged + 1] <= byte)
                ++damaged;
            ASSERT_TRUE(p.valid);
            ASSERT_EQ(p.records.size(), damaged) << byte << ":" << bit;
            EXPECT_TRUE(p.cut);
            TextLines doc;
            EditHistory history;
            journal::replay(p, &kBase, doc, history);
            ASSERT_EQ(doc.toStrings(), s.after[damaged].toStrings()) << byte << ":" << bit;
        }
    }
    // A flipped bit in the header leaves nothing to replay.
    std::string bytes = s.bytes;
    bytes[journal::kMagic.size() + 20] ^= 1;
    EXPECT_FALSE(journal::parse(bytes).valid);
}

TEST(Journal, SnapshotStandsInForTheFileAndTheStepsBeforeIt)
{
    // What a rewrite leaves: the header, the document as it stood, the changes after it,
    // including undos of changes made before the snapshot.
    Session s = everyKind();
    Session rewritten(kBase);
    rewritten.bytes.clear();
    journal::appendHeader(rewritten.bytes, header());
    journal::appendSnapshot(rewritten.bytes, s.doc, Place{2, false});
    const std::size_t snapshotEnd = rewritten.bytes.size();
    s.history.setListener(
        [&rewritten](const EditHistory::Change &c) { journal::appendChange(rewritten.bytes, c); });
    s.undo(); // the last change, journaled before the snapshot
    s.undo();
    s.step([](TextLines &d) { d.push_back("z,0"); });
    const journal::Parsed p = journal::parse(rewritten.bytes);
    ASSERT_TRUE(p.valid);
    ASSERT_TRUE(p.startsWithSnapshot());

    // Onto the file as it was loaded: undo leads back to it, through the snapshot.
    TextLines doc;
    EditHistory history;
    EXPECT_TRUE(journal::replay(p, &kBase, doc, history).fitted);
    EXPECT_EQ(doc.toStrings(), s.doc.toStrings());
    while (history.canUndo())
        history.undo(doc);
    EXPECT_EQ(doc.toStrings(), kBase.toStrings());

    // Without the file (it was changed since): the snapshot is where undo ends.
    EXPECT_TRUE(journal::replay(p, nullptr, doc, history).fitted);
    EXPECT_EQ(doc.toStrings(), s.doc.toStrings());
    while (history.canUndo())
        history.undo(doc);
    const journal::Parsed onlySnapshot = journal::parse(
        std::string_view(rewritten.bytes).substr(0, snapshotEnd));
    TextLines snap;
    journal::replay(onlySnapshot, nullptr, snap, history);
    EXPECT_EQ(doc.toStrings(), snap.toStrings());
    EXPECT_EQ(snap.toStrings(), everyKind().doc.toStrings());
}

TEST(Journal, ChangeThatDoesNotFitStopsTheReplay)
{
    // A journal of another document: its changes reach past the file's lines.
    Session s(TextLines(Lines{"h", "1", "2", "3", "4", "5", "6"}));
    s.step([](TextLines &d) { d[1] = "one"; });
    s.step([](TextLines &d) { d[6] = "six"; });
    const journal::Parsed p = journal::parse(s.bytes);
    const TextLines shorter(Lines{"h", "1", "2"});
    TextLines doc;
    EditHistory history;
    const journal::Replay r = journal::replay(p, &shorter, doc, history);
    EXPECT_FALSE(r.fitted);
    EXPECT_EQ(r.applied, 1U);
    EXPECT_EQ(doc.toStrings(), (Lines{"h", "one", "2"}));
    // Without the file and without a snapshot, nothing can be replayed.
    const journal::Replay none = journal::replay(p, nullptr, doc, history);
    EXPECT_FALSE(none.fitted);
    EXPECT_EQ(none.applied, 0U);
}

TEST(Journal, AReplayGoesOnFromTheHistoryOfTheOneBefore)
{
    // Two journals, the second started from what the first gave.
    Session first(kBase);
    first.step([](TextLines &d) { d[1] = "A,1"; });
    first.step([](TextLines &d) { d.push_back("d,4"); });
    Session second(first.doc);
    second.step([](TextLines &d) { d[2] = "B,2"; });
    TextLines doc;
    EditHistory history;
    journal::replay(journal::parse(first.bytes), &kBase, doc, history);
    TextLines after;
    const journal::Replay r = journal::replay(journal::parse(second.bytes), &doc, after, history,
                                              journal::HistoryStart::Continued);
    EXPECT_TRUE(r.fitted);
    EXPECT_EQ(after.toStrings(), second.doc.toStrings());
    // Undo leads through both to the file.
    for (const TextLines &expected : {first.doc, first.after[1], kBase}) {
        ASSERT_TRUE(history.canUndo());
        history.undo(after);
        EXPECT_EQ(after.toStrings(), expected.toStrings());
    }
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.atSavedPoint());
}

// A journal with whole checksums that holds a line the load would refuse, in a change or in
// a snapshot: refused with where the line would stand, nothing replayed.
TEST(Journal, ALineTheLoadWouldRefuseRefusesTheJournal)
{
    struct Case {
        const char *what;
        std::string line;
        LineRefusal refusal;
        LineEnd ends = LineEnd::CrLf;
    };
    const std::vector<Case> cases = {
        {"300 bytes", std::string(300, 'a'), LineRefusal::TooLong},
        {"CR LF inside", "a,b\r\nc,d", LineRefusal::LineEndInside},
        {"NUL", std::string("a,\0b", 4), LineRefusal::LineEndInside},
        {"Ctrl+Z", "a,\x1a", LineRefusal::LineEndInside},
        {"LF in a file of LF lines", "a\nb", LineRefusal::LineEndInside, LineEnd::Lf},
        {"41 items", std::string(40, ','), LineRefusal::ScanFault},
        {"an item of 129 bytes", "a," + std::string(129, 'b'), LineRefusal::ItemTooLong},
    };
    for (const Case &c : cases) {
        for (const bool inSnapshot : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (inSnapshot ? " in a snapshot" : " in a change"));
            journal::Header h = header();
            h.lineEnd = c.ends;
            std::string bytes;
            journal::appendHeader(bytes, h);
            const TextLines good(Lines{"x,1"});
            journal::appendChange(bytes, journal::Kind::Recorded, 1, 1, good, {}, {});
            if (inSnapshot)
                journal::appendSnapshot(bytes, TextLines(Lines{"h1,h2", "a,1", "b,2", c.line}), {});
            else
                journal::appendChange(bytes, journal::Kind::Recorded, 2, 0,
                                      TextLines(Lines{"y,2", c.line}), {}, {});
            const journal::Parsed p = journal::parse(bytes);
            ASSERT_TRUE(p.valid);
            ASSERT_EQ(p.records.size(), 2U);
            const std::optional<journal::RefusedLine> bad = journal::refusedLine(p);
            ASSERT_TRUE(bad);
            EXPECT_EQ(bad->line, 3);
            EXPECT_EQ(bad->verdict.refusal, c.refusal);
            TextLines doc(Lines{"kept"});
            EditHistory history;
            TextLines before = doc;
            ASSERT_TRUE(history.record(TextLines(Lines{"old"}), {}, doc, {}));
            const journal::Replay r = journal::replay(p, &kBase, doc, history);
            ASSERT_TRUE(r.refused);
            EXPECT_EQ(r.refused->line, 3);
            EXPECT_EQ(r.applied, 0U);
            EXPECT_EQ(doc.toStrings(), before.toStrings());
            EXPECT_TRUE(history.canUndo()); // the history is as it was
        }
    }
    // The same lines in a file whose line ends allow them, and every line of a session of
    // every kind, pass.
    std::string bytes;
    journal::appendHeader(bytes, header());
    journal::appendChange(bytes, journal::Kind::Recorded, 0, 0, TextLines(Lines{"a\nb"}), {}, {});
    journal::Header crlf = header();
    crlf.lineEnd = LineEnd::CrLf;
    std::string crlfBytes;
    journal::appendHeader(crlfBytes, crlf);
    journal::appendChange(crlfBytes, journal::Kind::Recorded, 0, 0, TextLines(Lines{"a\nb"}), {},
                          {});
    EXPECT_TRUE(journal::refusedLine(journal::parse(bytes)));
    EXPECT_FALSE(journal::refusedLine(journal::parse(crlfBytes)));
    EXPECT_FALSE(journal::refusedLine(journal::parse(everyKind().bytes)));
}

} // namespace
