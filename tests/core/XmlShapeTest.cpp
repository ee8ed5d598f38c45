/*
 * Runs a table of small documents through hasSafeXmlShape, which takes raw bytes and a nesting
 * limit and answers whether the text may go on to JUCE's parser; the accepted rows show which XML
 * features must keep working.
 */
#include "presets/XmlShape.h"

#include <gtest/gtest.h>

#include <string>

TEST (XmlShape, TakesWellFormedDocumentsAndRefusesWhatJucesParserCannotBeTrustedWith)
{
    struct Case { const char* what; std::string text; bool safe; };

    // Both strings are built from the inside out. The loop wraps 32 elements around nothing,
    // exactly the limit passed below, and one more wrapper makes 33, the smallest depth that must
    // be refused.
    std::string deep, tooDeep;
    for (int i = 0; i < 32; ++i)
        deep = "<a>" + deep + "</a>";
    tooDeep = "<b>" + deep + "</b>";

    const Case cases[] = {
        { "a state document", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zemblor version=\"1\" preset=\"a &amp; b\">"
                              "<Parameters><PARAM id=\"Gate\" value=\"-80.0\"/></Parameters><Ranges/></Zemblor>", true },
        { "single quotes, spaces around =, a BOM", "\xef\xbb\xbf<Z a = 'x'  b=\"y\" ><c/></Z>", true },
        { "comments, instructions and CDATA", "<!-- before --><?pi x?><Z><![CDATA[<not a tag>]]>text<!-- in --></Z>\n<!-- after -->", true },
        { "UTF-8 names and values", "<Z n\xc3\xa4me=\"\xe2\x82\xac\"/>", true },
        { "nested as deep as allowed", deep, true },
        { "nested deeper", tooDeep, false },
        { "an instruction inside a tag (JUCE loops forever)", "<Z><P id=\"a\"/<?xml version=\"1.0\"?></Z>", false },
        { "an attribute without a value", "<Z a></Z>", false },
        { "attributes without space between them", "<Z a=\"1\"b=\"2\"/>", false },
        { "an unquoted value", "<Z a=1/>", false },
        { "a < in a value", "<Z a=\"<\"/>", false },
        { "an unterminated value", "<Z a=\"x/>", false },
        { "a mismatched end tag", "<Z><A></B></Z>", false },
        { "an end tag without a start", "</Z>", false },
        { "an unclosed element", "<Z><A>", false },
        { "two roots", "<Z/><Y/>", false },
        { "text outside the root", "x<Z/>", false },
        { "an unterminated comment", "<Z><!-- </Z>", false },
        { "an unterminated instruction", "<?xml <Z/>", false },
        { "a DOCTYPE", "<!DOCTYPE Z [<!ENTITY a \"&a;\">]><Z/>", false },
        { "CDATA outside the root", "<![CDATA[x]]><Z/>", false },
        { "nothing", "", false },
        { "white space only", "  \n", false },
        { "a tag without a name", "<>", false },
    };

    // The limit of 32 must match the loop that builds the nested text. The length is passed
    // separately, so the empty document arrives with size 0.
    for (const auto& c : cases)
        EXPECT_EQ (trov::hasSafeXmlShape (c.text.data(), c.text.size(), 32), c.safe) << c.what;
}
