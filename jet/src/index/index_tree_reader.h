// Reads a whole index tree from its root: the leaf entries in tree order and the pages
// it is made of, checking its shape on the way: page types and owner, node entries equal
// to their child's last entry, a node's tail only beside one entry or more, leaves at one
// depth and chained prev/next in tree order, node pages chained among siblings, no page
// reached twice. Problems are collected (one line each, naming the page) so a check can
// carry on; the walk stops only where a page cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "index/index_page.h"
#include "io/page_source.h"

namespace jet {

struct IndexTree {
  std::vector<IndexPageEntry> entries;  // leaf entries in tree order
  std::vector<uint32_t> pages;          // every page of the tree, root first
  std::vector<std::string> problems;
  // Shapes other readers refuse though every entry is there (a node holding its only child
  // in its tail): the next change passing through such a node puts it right.
  std::vector<std::string> misshapen;
};

// `what` names the index in problems ("index PrimaryKey of table T").
IndexTree ReadIndexTree(PageSource& src, uint32_t root, uint32_t owner, const std::string& what);

}  // namespace jet
