// Every Jet 4 on-disk offset and constant the engine uses, in one place, grouped by the
// section of the Jet 4 format reference (FORMAT.md, beside the sample files in jet4/) that
// explains it: "§5.2" means its section 5.2. Offsets are into a page, a row, or the
// logical TDEF buffer, as each group says. Nothing else in the engine spells a byte offset.
#pragma once

#include <cstdint>

namespace jet::fmt {

// §1 File basics. Page n lives at n × kPageSize.
constexpr uint32_t kPageSize = 4096;
constexpr uint32_t kGlobalUsageMapPage = 1;  // row 0: the global map, row 1: all zero (§3.2)
constexpr uint32_t kCatalogTdefPage = 2;     // MSysObjects

// §1.1 Row pointers (usage maps, relocated rows, long values): row byte, then 3-byte page,
// read as one little-endian u32.
constexpr uint32_t kRowPointerSize = 4;
constexpr uint32_t PointerPage(uint32_t p) { return p >> 8; }
constexpr uint32_t PointerRow(uint32_t p) { return p & 0xFF; }
constexpr uint32_t MakeRowPointer(uint32_t page, uint8_t row) { return page << 8 | row; }

// §2.1 Page 0, the database header. §2.2: bytes [kMaskStart, kMaskStart + kMaskLength) are
// XORed with the RC4 key stream of kMaskKey on disk.
constexpr uint32_t kEngineName = 0x04;
constexpr uint32_t kEngineNameLength = 15;
constexpr char kEngineJet[] = "Standard Jet DB";
constexpr char kEngineAce[] = "Standard ACE DB";  // Access 2007 and later
constexpr uint32_t kVersion = 0x14;
constexpr uint8_t kVersionJet3 = 0x00;
constexpr uint8_t kVersionJet4 = 0x01;
constexpr uint32_t kMaskStart = 0x18;
constexpr uint32_t kMaskLength = 128;
constexpr uint8_t kMaskKey[4] = {0xC7, 0xDA, 0x39, 0x6B};
constexpr uint32_t kHeaderConstants = 0x18;  // 24 bytes every Jet 4 file has alike
constexpr uint8_t kHeaderConstantBytes[24] = {0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,
                                              0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
                                              0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
constexpr uint32_t kCodePage = 0x3C;
constexpr uint16_t kCodePageWestern = 1252;
constexpr uint32_t kEncodingKey = 0x3E;  // non-zero: pages are encrypted (§1.2)
constexpr uint32_t kPassword = 0x42;     // §2.3: without a password, the date mask 10 times
constexpr uint32_t kPasswordMaskCount = 10;
constexpr uint32_t kSortOrder = 0x6E;
constexpr uint32_t kSortVersion = 0x71;
constexpr uint32_t kCreated = 0x72;
constexpr uint32_t kUnmaskedTail = 0x98;  // 8 bytes outside the mask (§2.4)
constexpr uint8_t kUnmaskedTailBytes[8] = {0x54, 0x06, 0x00, 0x00, '4', '.', '0', 0x00};
constexpr uint32_t kWordTable = 0xE00;  // 256 u16 words: the first 0x0101, the rest 0x0100
constexpr uint32_t kWordTableWords = 256;
constexpr uint16_t kWordTableFirst = 0x0101;
constexpr uint16_t kWordTableRest = 0x0100;
// Collation 1033 "General" (Access 2000-2007 legacy version): the database's and each Text
// column's sort order (§2.1, §5.4, §10.4).
constexpr uint16_t kSortOrderGeneral = 0x0409;
constexpr uint8_t kSortVersionGeneralLegacy = 0;

// §3.1 Page type (byte 0 of every page); byte 1 is kPageMarker on data, TDEF and index
// pages (and on page 0).
constexpr uint32_t kPageType = 0;
constexpr uint8_t kPageHeader = 0x00;
constexpr uint8_t kPageData = 0x01;
constexpr uint8_t kPageTdef = 0x02;
constexpr uint8_t kPageIndexNode = 0x03;
constexpr uint8_t kPageIndexLeaf = 0x04;
constexpr uint8_t kPageUsageBitmap = 0x05;
constexpr uint32_t kPageMarkerOffset = 1;
constexpr uint8_t kPageMarker = 0x01;

// §4 Usage maps: a row whose first byte is the map type. §4.1 inline: start page, then the
// bitmap (the usual row has 69 bytes, pages start..start+511). §4.2 reference: u32 pointers
// to bitmap pages, each page a header and then bits for kMapPagesPerBitmapPage pages.
constexpr uint32_t kMapType = 0;
constexpr uint8_t kMapInline = 0x00;
constexpr uint8_t kMapReference = 0x01;
constexpr uint32_t kMapStartPage = 1;
constexpr uint32_t kMapInlineBitmap = 5;
constexpr uint32_t kInlineMapRowLength = 69;
constexpr uint32_t kInlineMapPages = (kInlineMapRowLength - kMapInlineBitmap) * 8;
constexpr uint32_t kMapBitmapPagePointers = 1;  // pointer i at 1 + 4i
constexpr uint32_t kMapBitmapPagePointerSize = 4;
constexpr uint32_t MapBitmapPagePointer(uint32_t i) {
  return kMapBitmapPagePointers + kMapBitmapPagePointerSize * i;
}
constexpr uint32_t kMapBitmapPageHeader = 4;  // type-0x05 page: 05 01 00 00, then bits
constexpr uint32_t kMapPagesPerBitmapPage = (kPageSize - kMapBitmapPageHeader) * 8;

// §5.1 TDEF pages: the logical buffer is the first page whole, then each continuation page
// from kTdefContinuation on. Free space is stored minus kTdefFreeSpaceBias, and only on
// the last page.
constexpr uint32_t kTdefFreeSpace = 2;
constexpr uint32_t kTdefFreeSpaceBias = 8;
constexpr uint32_t kTdefNextPage = 4;
constexpr uint32_t kTdefContinuation = 8;

// §5.2 TDEF header block (offsets into the logical buffer).
constexpr uint32_t kTdefLength = 8;
constexpr uint32_t kTdefMagic = 12;
constexpr uint32_t kMagicTable = 1625;  // also at §5.4 offset 1 and §5.6 offset 0
constexpr uint32_t kTdefRowCount = 16;
constexpr uint32_t kTdefAutoNumber = 20;
constexpr uint32_t kTdefAutoNumberMark = 24;  // usually 1; Access wants it for AutoNumber
constexpr uint8_t kAutoNumberMarkSet = 0x01;
constexpr uint32_t kTdefTableType = 40;
constexpr uint8_t kTableTypeUser = 0x4E;
constexpr uint8_t kTableTypeSystem = 0x53;
constexpr uint32_t kTdefMaxColumns = 41;
constexpr uint32_t kTdefVarColumns = 43;
constexpr uint32_t kTdefColumnCount = 45;
constexpr uint32_t kTdefLogicalIndexCount = 47;
constexpr uint32_t kTdefRealIndexCount = 51;
constexpr uint32_t kTdefOwnedMap = 55;
constexpr uint32_t kTdefFreeMap = 59;
constexpr uint32_t kTdefHeaderEnd = 63;

// §5.3 One block per real index after the header: its unique-entry count.
constexpr uint32_t kRealIndexCountBlock = 12;
constexpr uint32_t kRealIndexUniqueCount = 4;

// §5.4 Column blocks, and §5.4.1 their flag bits.
constexpr uint32_t kColumnBlock = 25;
constexpr uint32_t kColType = 0;
constexpr uint32_t kColMagic = 1;
constexpr uint32_t kColNumber = 5;
constexpr uint32_t kColVarIndex = 7;
constexpr uint32_t kColNumberAgain = 9;  // a second column number; written as the first
constexpr uint32_t kColSortOrder = 11;   // Text/Memo: u16 collation id, version at 14
constexpr uint32_t kColSortVersion = 14;
constexpr uint32_t kColPrecision = 11;  // Numeric
constexpr uint32_t kColScale = 12;      // Numeric
constexpr uint32_t kColFlags = 15;
constexpr uint32_t kColExtraFlags = 16;
constexpr uint32_t kColFixedOffset = 21;
constexpr uint32_t kColLength = 23;
constexpr uint8_t kColFlagFixed = 0x01;
constexpr uint8_t kColFlagUpdatable = 0x02;  // on every column
constexpr uint8_t kColFlagAutoLong = 0x04;   // AutoNumber: a long counted up
constexpr uint8_t kColFlagAutoGuid = 0x40;   // AutoNumber: a GUID (Replication ID) made at random
constexpr uint8_t kColFlagSystem = 0x10;     // on every column of Jet's own tables
constexpr uint8_t kColFlagOwnerSid = 0x20;   // meaning unknown; MSysObjects.Owner, MSysACEs.SID
constexpr uint8_t kExtraFlagCompressedText = 0x01;

// §5.5 Real-index blocks: ten key slots of (u16 column number, u8 order).
constexpr uint32_t kRealIndexBlock = 52;
constexpr uint32_t kRealIndexMagic = 0;
constexpr uint32_t kMagicIndex = 1923;
constexpr uint32_t kRealIndexKeys = 4;
constexpr uint32_t kRealIndexKeySize = 3;
constexpr uint32_t kRealIndexKeyOrder = 2;  // within a key slot
constexpr uint32_t kRealIndexMaxKeys = 10;
constexpr uint16_t kRealIndexUnusedKey = 0xFFFF;
constexpr uint8_t kRealIndexAscending = 0x01;
constexpr uint8_t kRealIndexDescending = 0x00;
constexpr uint32_t kRealIndexUsageMap = 34;
constexpr uint32_t kRealIndexRootPage = 38;
constexpr uint32_t kRealIndexFlags = 46;
constexpr uint8_t kIndexFlagUnique = 0x01;
constexpr uint8_t kIndexFlagIgnoreNulls = 0x02;
constexpr uint8_t kIndexFlagRequired = 0x08;
constexpr uint8_t kIndexFlagAlways = 0x80;  // set by Access 2000 and later on every index

// §5.6 Logical-index blocks.
constexpr uint32_t kLogicalIndexBlock = 28;
constexpr uint32_t kLogicalIndexMagic = 0;
constexpr uint32_t kLogicalIndexNumber = 4;
constexpr uint32_t kLogicalIndexReal = 8;
constexpr uint32_t kLogicalIndexOtherIndex = 13;  // foreign keys only; 0xFFFFFFFF otherwise
constexpr uint32_t kNoOtherIndex = 0xFFFFFFFF;
constexpr uint32_t kLogicalIndexType = 23;
constexpr uint8_t kIndexTypePrimaryKey = 0x01;
constexpr uint8_t kIndexTypeForeignKey = 0x02;

// §5.7 After the names: long-value map entries (u16 column, owned map, free map), then the
// terminator.
constexpr uint32_t kLongValueMapEntry = 10;
constexpr uint32_t kLongValueMapColumn = 0;
constexpr uint32_t kLongValueMapOwned = 2;
constexpr uint32_t kLongValueMapFree = 6;
constexpr uint16_t kTdefTerminator = 0xFFFF;

// §6.1 Data pages (table rows, long values, usage-map rows), and §6.2 the slot flags.
constexpr uint32_t kDataFreeSpace = 2;
constexpr uint32_t kDataOwner = 4;  // TDEF page, kLvalOwner, or 0 on map host pages
constexpr uint32_t kDataRowCount = 12;
constexpr uint32_t kDataRowTable = 14;  // u16 per slot: offset and flags
constexpr uint32_t SlotEntry(uint32_t slot) { return kDataRowTable + 2 * slot; }
constexpr uint32_t kSlotEntrySize = 2;  // what a row costs beyond its bytes
constexpr uint32_t kMaxRowsOnDataPage = 255;
constexpr uint32_t kMaxRowSize = 4060;
constexpr uint16_t kSlotOffsetMask = 0x1FFF;
constexpr uint16_t kSlotMoved = 0x8000;    // deleted, or the relocated body of a row
constexpr uint16_t kSlotPointer = 0x4000;  // the slot holds a row pointer to the body (§6.4)
constexpr uint16_t kSlotDeleted = kSlotMoved | kSlotPointer;
constexpr uint32_t kMovedRowPointer = 0;     // where a kSlotPointer row holds its pointer
constexpr uint32_t kLvalOwner = 0x4C41564C;  // "LVAL" read as a little-endian u32 (§7.9)

// §6.3 Row layout: u16 column count, the fixed area, then variable data and its offsets
// (read from the row's end: the null mask, u16 n, n + 1 u16 offsets in reverse order).
constexpr uint32_t kRowColumnCount = 0;
constexpr uint32_t kRowFixedArea = 2;

// §7.4 Decimal (Numeric): sign byte, then four u32 words, most significant first.
constexpr uint32_t kDecimalSize = 17;
constexpr uint32_t kDecimalSign = 0;
constexpr uint8_t kDecimalNegative = 0x80;
constexpr uint32_t DecimalWord(uint32_t k) { return 1 + 4 * k; }  // k = 0: most significant

// §7.8 Text values stored with Unicode compression start with these two bytes.
constexpr uint8_t kCompressedTextMark[2] = {0xFF, 0xFE};

// §7.9 Long values (Memo, OLE): a 12-byte header in the row; inline data follows it, else
// it points to one LVAL row or to the first of a chain of pieces.
constexpr uint32_t kLvalHeaderSize = 12;
constexpr uint32_t kLvalLengthAndKind = 0;
constexpr uint32_t kLvalPointer = 4;
constexpr uint32_t kLvalKindMask = 0xC0000000;
constexpr uint32_t kLvalInline = 0x80000000;
constexpr uint32_t kLvalSingle = 0x40000000;
constexpr uint32_t kLvalChain = 0x00000000;
constexpr uint32_t kLvalLengthMask = 0x3FFFFFFF;
// Data up to kLvalInlineMax bytes may stay in the row; one LVAL row holds kLvalSingleMax.
constexpr uint32_t kLvalInlineMax = 64;
constexpr uint32_t kLvalSingleMax = 4076;
// A chained piece: the pointer to the next one, then its data.
constexpr uint32_t kLvalPieceNext = 0;
constexpr uint32_t kLvalPieceData = kLvalPieceNext + kRowPointerSize;

// §9.2 The catalog (MSysObjects): ids, types and flags of its rows.
constexpr int32_t kCatalogRootParent = 0x0F000000;
constexpr int32_t kTablesContainerId = 0x0F000001;
constexpr int32_t kDatabasesContainerId = 0x0F000002;
constexpr int32_t kRelationshipsContainerId = 0x0F000003;
constexpr int32_t kMSysDbId = 0x10000000;
constexpr uint32_t kObjectIdPageMask = 0x00FFFFFF;  // a table's Id is its TDEF page
constexpr int16_t kObjectTypeTable = 1;
constexpr int16_t kObjectTypeDatabase = 2;
constexpr int16_t kObjectTypeContainer = 3;
constexpr int16_t kObjectTypeLinkedTable = 4;  // a table of another Access file
constexpr int16_t kObjectTypeQuery = 5;
constexpr int16_t kObjectTypeLinkedOdbc = 6;  // a table reached through ODBC
constexpr int16_t kObjectTypeRelationship = 8;
constexpr int16_t kObjectTypeForm = -32768;
constexpr int16_t kObjectTypeMacro = -32766;
constexpr int16_t kObjectTypeReport = -32764;
constexpr int16_t kObjectTypeModule = -32761;
constexpr uint32_t kObjectFlagSystemObject = 0x80000000;
constexpr uint32_t kObjectFlagsSystem = 0x80000002;  // either bit: not a user table

// §10.1 Index pages (types 0x03 node, 0x04 leaf). Entries lie back to back from
// kIndexFirstEntry; the bit of each entry's end offset is set in the entry mask.
constexpr uint32_t kIndexFreeSpace = 2;
constexpr uint32_t kIndexOwner = 4;
constexpr uint32_t kIndexPrev = 12;
constexpr uint32_t kIndexNext = 16;
constexpr uint32_t kIndexChildTail = 20;
constexpr uint32_t kIndexPrefixLength = 24;
constexpr uint32_t kIndexEntryMask = 27;
constexpr uint32_t kIndexEntryMaskBytes = 453;
constexpr uint32_t kIndexFirstEntry = 480;
constexpr uint32_t kIndexPageCapacity = 3616;  // entry bytes one page holds

// §10.2 Index entries: key bytes, then a row id (3-byte big-endian page, row byte); node
// entries add their child's page (4 bytes big-endian). Each key column starts with a flag.
constexpr uint32_t kIndexRowIdSize = 4;
constexpr uint32_t kIndexChildSize = 4;
constexpr uint8_t kKeyAscending = 0x7F;
constexpr uint8_t kKeyDescending = 0x80;
constexpr uint8_t kKeyNullAscending = 0x00;
constexpr uint8_t kKeyNullDescending = 0xFF;

}  // namespace jet::fmt
