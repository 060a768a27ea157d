// Every Jet 4 on-disk offset and constant the engine uses, in one place. The prose
// behind each group is the Jet 4 format reference (page 0, usage maps, table definitions,
// data pages, long values); offsets are into a page or into the logical TDEF buffer.
#pragma once

#include <cstdint>

namespace jet::fmt {

// Page 0: the database header. Bytes [kMaskStart, kMaskStart + kMaskLength) are XORed
// with the RC4 key stream of kMaskKey on disk.
constexpr uint32_t kEngineName = 0x04;
constexpr uint32_t kEngineNameLength = 15;
constexpr uint32_t kVersion = 0x14;
constexpr uint32_t kMaskStart = 0x18;
constexpr uint32_t kMaskLength = 128;
constexpr uint8_t kMaskKey[4] = {0xC7, 0xDA, 0x39, 0x6B};
constexpr uint32_t kCodePage = 0x3C;
constexpr uint32_t kEncodingKey = 0x3E;
constexpr uint32_t kSortOrder = 0x6E;
constexpr uint32_t kSortVersion = 0x71;
constexpr uint32_t kCreated = 0x72;
constexpr uint8_t kVersionJet3 = 0x00;
constexpr uint8_t kVersionJet4 = 0x01;

// Page type (byte 0 of every page).
constexpr uint8_t kPageHeader = 0x00;
constexpr uint8_t kPageData = 0x01;
constexpr uint8_t kPageTdef = 0x02;
constexpr uint8_t kPageIndexNode = 0x03;
constexpr uint8_t kPageIndexLeaf = 0x04;
constexpr uint8_t kPageUsageBitmap = 0x05;

constexpr uint32_t kGlobalUsageMapPage = 1;
constexpr uint32_t kCatalogTdefPage = 2;

// Data pages (also long-value and usage-map host pages).
constexpr uint32_t kDataFreeSpace = 2;
constexpr uint32_t kDataOwner = 4;
constexpr uint32_t kDataRowCount = 12;
constexpr uint32_t kDataRowTable = 14;
constexpr uint16_t kSlotOffsetMask = 0x1FFF;
constexpr uint16_t kSlotMoved = 0x8000;     // deleted, or the relocated body of a row
constexpr uint16_t kSlotPointer = 0x4000;   // the slot holds a row pointer to the body
constexpr uint32_t kLvalOwner = 0x4C41564C; // "LVAL" read as a little-endian u32

// Usage maps: a row whose first byte is the map type.
constexpr uint8_t kMapInline = 0x00;
constexpr uint8_t kMapReference = 0x01;
constexpr uint32_t kMapInlineBitmap = 5;      // after the type byte and the start page
constexpr uint32_t kMapBitmapPageHeader = 4;  // type-0x05 page: 05 01 00 00, then bits
constexpr uint32_t kMapPagesPerBitmapPage = (4096 - kMapBitmapPageHeader) * 8;

// Table definition (offsets into the logical buffer: first page whole, continuation
// pages from byte kTdefContinuation on).
constexpr uint32_t kTdefNextPage = 4;
constexpr uint32_t kTdefContinuation = 8;
constexpr uint32_t kTdefLength = 8;
constexpr uint32_t kTdefRowCount = 16;
constexpr uint32_t kTdefAutoNumber = 20;
constexpr uint32_t kTdefTableType = 40;
constexpr uint8_t kTableTypeSystem = 0x53;  // 0x4E for user tables
constexpr uint32_t kTdefMaxColumns = 41;
constexpr uint32_t kTdefVarColumns = 43;
constexpr uint32_t kTdefColumnCount = 45;
constexpr uint32_t kTdefLogicalIndexCount = 47;
constexpr uint32_t kTdefRealIndexCount = 51;
constexpr uint32_t kTdefOwnedMap = 55;
constexpr uint32_t kTdefFreeMap = 59;
constexpr uint32_t kTdefHeaderEnd = 63;
constexpr uint32_t kRealIndexCountBlock = 12;

constexpr uint32_t kColumnBlock = 25;
constexpr uint32_t kColType = 0;
constexpr uint32_t kColNumber = 5;
constexpr uint32_t kColVarIndex = 7;
constexpr uint32_t kColSortOrder = 11;  // Text/Memo: u16 collation id, version at 14
constexpr uint32_t kColSortVersion = 14;
constexpr uint32_t kColPrecision = 11;  // Numeric
constexpr uint32_t kColScale = 12;      // Numeric
constexpr uint32_t kColFlags = 15;
constexpr uint32_t kColExtraFlags = 16;
constexpr uint32_t kColFixedOffset = 21;
constexpr uint32_t kColLength = 23;
constexpr uint8_t kColFlagFixed = 0x01;
constexpr uint8_t kExtraFlagCompressedText = 0x01;

constexpr uint32_t kRealIndexBlock = 52;
constexpr uint32_t kRealIndexKeys = 4;   // 10 × (u16 column number, u8 order)
constexpr uint32_t kRealIndexMaxKeys = 10;
constexpr uint16_t kRealIndexUnusedKey = 0xFFFF;
constexpr uint8_t kRealIndexAscending = 0x01;
constexpr uint32_t kRealIndexUsageMap = 34;
constexpr uint32_t kRealIndexRootPage = 38;
constexpr uint32_t kRealIndexFlags = 46;
constexpr uint8_t kIndexFlagUnique = 0x01;
constexpr uint8_t kIndexFlagIgnoreNulls = 0x02;

constexpr uint32_t kLogicalIndexBlock = 28;
constexpr uint32_t kLogicalIndexNumber = 4;
constexpr uint32_t kLogicalIndexReal = 8;
constexpr uint32_t kLogicalIndexType = 23;
constexpr uint8_t kIndexTypePrimaryKey = 0x01;
constexpr uint8_t kIndexTypeForeignKey = 0x02;

constexpr uint32_t kLongValueMapEntry = 10;  // u16 column, owned map, free map
constexpr uint16_t kTdefTerminator = 0xFFFF;

// Long values (Memo, OLE): a 12-byte header in the row.
constexpr uint32_t kLvalHeaderSize = 12;
constexpr uint32_t kLvalKindMask = 0xC0000000;
constexpr uint32_t kLvalInline = 0x80000000;
constexpr uint32_t kLvalSingle = 0x40000000;
constexpr uint32_t kLvalChain = 0x00000000;
constexpr uint32_t kLvalLengthMask = 0x3FFFFFFF;
constexpr uint32_t kLvalChainPointer = 4;  // each chained piece starts with the next pointer

// Text values stored with Unicode compression start with these two bytes.
constexpr uint8_t kCompressedTextMark[2] = {0xFF, 0xFE};

// Catalog (MSysObjects) ids and flags.
constexpr int32_t kCatalogRootParent = 0x0F000000;
constexpr int16_t kObjectTypeTable = 1;
constexpr uint32_t kObjectFlagsSystem = 0x80000002;

// Row pointers (usage-map rows, relocated rows, long values): row byte, 3-byte page.
constexpr uint32_t PointerPage(uint32_t p) { return p >> 8; }
constexpr uint32_t PointerRow(uint32_t p) { return p & 0xFF; }

}  // namespace jet::fmt
