/*
 * Checks readBoundedValueTree against JUCE's binary ValueTree format. Trees written with
 * writeToStream must read back equivalent both to the source and to ValueTree::readFromData.
 * Hand-built byte sequences must yield an invalid tree: impossible counts, broken UTF-8, missing
 * names or nesting past the limit. The helpers assemble these inputs: serialising, concatenating,
 * tiling a piece, and building deep trees or arrays. A last test sets ValueTreeLimits::maxBytes to
 * exactly the written size and one below it.
 */
#include "shared/BoundedValueTree.h"
#include "support/ByteBlocks.h"

#include <gtest/gtest.h>

#include <initializer_list>

using vorlans::readBoundedValueTree;
using vorlans::ValueTreeLimits;

namespace
{
juce::MemoryBlock written (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    // Serialises with JUCE's own writer, so the byte layout is the one the reader must match.
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock block;

    // Appends the parts in order; an empty list gives an empty block.
    for (const auto& part : parts)
        block.append (part.getData(), part.getSize());

    return block;
}

// Sized once: growing a block by appends copies it every time under the sanitizers.
juce::MemoryBlock repeated (const juce::MemoryBlock& piece, int times)
{
    // Allocates the full size once, then copies piece i at offset i * size. For example, a 5-byte
    // piece repeated 300000 times fills 1,500,000 bytes, and the largest offset, 1,499,995, still
    // fits in an int.
    juce::MemoryBlock block (piece.getSize() * (size_t) times);

    for (int i = 0; i < times; ++i)
        block.copyFrom (piece.getData(), i * (int) piece.getSize(), piece.getSize());

    return block;
}

juce::ValueTree read (const juce::MemoryBlock& bytes, const ValueTreeLimits& limits = {})
{
    // With no limits passed, a default-constructed ValueTreeLimits applies.
    return readBoundedValueTree (bytes.getData(), bytes.getSize(), limits);
}

/** Trees nested depth levels below the top one. */
juce::ValueTree nestedTrees (int depth)
{
    juce::ValueTree top ("level");
    // ValueTree is a reference-counted handle, so top and tree share one root. Reassigning tree to
    // each new child walks down one level while top keeps the root; a depth of 16 yields 17 trees.
    auto tree = top;

    for (int i = 0; i < depth; ++i)
    {
        juce::ValueTree child ("level");
        tree.appendChild (child, nullptr);
        tree = child;
    }

    return top;
}

/** A property holding arrays nested depth levels deep. */
juce::ValueTree nestedArrays (int depth)
{
    juce::var value (1);

    for (int i = 0; i < depth; ++i)
        value = juce::Array<juce::var> { value };

    return juce::ValueTree ("top", { { "list", value } });
}

// A one-letter type name with its zero terminator. Rows prefix it so that the bytes after it are
// the part under test.
const auto typeName = bytesOf ({ 'T', 0 });
} // namespace

TEST (BoundedValueTree, ReadsWhatJuceWritesExactlyAsJucesReaderDoes)
{
    juce::MemoryBlock binary;
    binary.append ("\0\1\2\xff", 4);

    // Holds one property of each var kind the format stores: booleans, int, 64-bit int, double,
    // multi-byte UTF-8, an empty string, binary data, a nested array and void. It also has a child
    // with a grandchild.
    juce::ValueTree everything ("JUCEPrivateData",
                                { { "Bypass", true },
                                  { "off", false },
                                  { "int", 42 },
                                  { "int64", (juce::int64) 1 << 40 },
                                  { "double", 0.125 },
                                  { "text", juce::String::fromUTF8 ("caf\xc3\xa9 \xf0\x9f\x8e\xb9") },
                                  { "empty", juce::String() },
                                  { "binary", binary },
                                  { "list", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0 } } },
                                  { "void", juce::var() } });
    everything.appendChild (juce::ValueTree ("child", { { "x", 1 } }), nullptr);
    everything.getChild (0).appendChild (juce::ValueTree ("grandchild"), nullptr);

    // Depth 16 is the deepest accepted under the default limits, since the next test refuses 17
    // for both trees and arrays.
    const juce::ValueTree rows[] = { juce::ValueTree ("JUCEPrivateData", { { "Bypass", false } }), everything,
                                     nestedTrees (16), nestedArrays (16) };

    for (const auto& tree : rows)
    {
        const auto bytes = written (tree);
        const auto result = read (bytes);
        ASSERT_TRUE (result.isValid()) << tree.getType().toString();
        // The result is compared with JUCE's own reader as well as the source tree, so any
        // difference from readFromData fails even where the round trip holds.
        EXPECT_TRUE (result.isEquivalentTo (juce::ValueTree::readFromData (bytes.getData(), bytes.getSize())));
        EXPECT_TRUE (result.isEquivalentTo (tree)) << tree.getType().toString();
    }
}

TEST (BoundedValueTree, RefusesCountsBeyondTheBytesNestingBeyondTheLimitAndBrokenText)
{
    struct Row
    {
        const char* name;
        juce::MemoryBlock bytes;
    };

    // One level past the accepted depth of 16.
    const auto atDepth17 = written (nestedTrees (17));
    const auto arraysAtDepth17 = written (nestedArrays (17));

    // The last two rows repeat a nesting piece 300,000 times, going far past the depth limit in
    // one input.
    const Row rows[] = {
        { "nothing", {} },
        { "a type without its zero", bytesOf ({ 'T' }) },
        { "an empty type", bytesOf ({ 0, 0, 0 }) },
        { "2^31 - 1 properties", joined ({ typeName, bytesOf ({ 4, 0xff, 0xff, 0xff, 0x7f }) }) },
        { "2^31 - 1 children", joined ({ typeName, bytesOf ({ 0, 4, 0xff, 0xff, 0xff, 0x7f }) }) },
        { "a negative count", joined ({ typeName, bytesOf ({ 0x81, 1, 0 }) }) },
        { "a count of five length bytes", joined ({ typeName, bytesOf ({ 5, 1, 0, 0, 0, 0, 0 }) }) },
        { "a count cut short", joined ({ typeName, bytesOf ({ 4, 1, 0 }) }) },
        { "more properties than bytes for them", joined ({ typeName, bytesOf ({ 1, 2, 'a', 0, 1, 2, 0 }) }) },
        { "a property without a name", joined ({ typeName, bytesOf ({ 1, 1, 0, 1, 2, 0 }) }) },
        { "a value larger than the rest", joined ({ typeName, bytesOf ({ 1, 1, 'a', 0, 1, 100, 5, 'x' }) }) },
        { "an integer cut short", joined ({ typeName, bytesOf ({ 1, 1, 'a', 0, 1, 2, 1, 7 }) }) },
        { "a string that is not UTF-8", joined ({ typeName, bytesOf ({ 1, 1, 'a', 0, 1, 3, 5, 0xc3, 0x28, 0 }) }) },
        { "a name that is not UTF-8", joined ({ typeName, bytesOf ({ 1, 1, 0xff, 0, 1, 1, 2, 0 }) }) },
        { "an array of 2^31 - 1 items",
          joined ({ typeName, bytesOf ({ 1, 1, 'a', 0, 1, 6, 7, 4, 0xff, 0xff, 0xff, 0x7f }) }) },
        { "trees nested 17 deep", atDepth17 },
        { "arrays nested 17 deep in a property", arraysAtDepth17 },
        { "300,000 nested trees", repeated (bytesOf ({ 'a', 0, 0, 1, 1 }), 300000) },
        { "300,000 nested arrays",
          joined ({ typeName, bytesOf ({ 1, 1, 'a', 0 }), repeated (bytesOf ({ 1, 5, 7, 1, 1 }), 300000) }) },
    };

    for (const auto& row : rows)
        EXPECT_FALSE (read (row.bytes).isValid()) << row.name;
}

TEST (BoundedValueTree, RefusesMoreBytesThanTheLimit)
{
    juce::ValueTree tree ("JUCEPrivateData", { { "text", juce::String::repeatedString ("x", 2000) } });
    const auto bytes = written (tree);

    ValueTreeLimits limits;
    limits.maxBytes = bytes.getSize();
    EXPECT_TRUE (read (bytes, limits).isValid());
    // The limit is inclusive: the exact written size is accepted and one byte less is refused.
    limits.maxBytes = bytes.getSize() - 1;
    EXPECT_FALSE (read (bytes, limits).isValid());
}
