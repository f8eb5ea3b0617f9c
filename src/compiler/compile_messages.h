// The compiler's diagnostic messages: each text with its severity, so that a report cannot
// give a message the wrong kind. "{}" stands for a number the report fills in.
#pragma once

#include "util/diagnostics.h"

namespace zyk::messages {

// Statements and sections.
inline constexpr Message kIllegalDefinition{Severity::Error, "Illegal definition"};
// Reported by CompileStatement when a statement starts with neither INCLUDE nor DEFINE while the
// state is still None, as before the first DEFINE. The statement is then skipped and the loop goes
// on, so a source without any DEFINE can give this message once per statement.
inline constexpr Message kNotWithinDefinition{Severity::Error, "Not within definition"};
// Include files go one level deep: INCLUDE is refused while the reader is inside an include file.
// The check comes before the file is opened, so the refused name is not added to the includes
// compared with the data file later.
inline constexpr Message kNestedInclude{Severity::Error, "Nested include files not allowed"};
// Meant for an end inside a statement; an end between statements gives an empty token and finishes
// CompileSource silently. If a quoted literal was left open, the position is the line where it
// began, not the end of the file. The later stages still run afterwards.
inline constexpr Message kUnexpectedEnd{Severity::Error, "Unxpected end of source file"};
inline constexpr Message kExpectedEquals{Severity::Error, "Expected \"=\""};
// DefineStatement enters the ITEMS or WORDS section before it looks for the semicolon, so a
// missing one does not undo the change of section.
inline constexpr Message kExpectedSemicolon{Severity::Error, "Expected \";\""};
inline constexpr Message kMissingAttributeValue{Severity::Error, "Missing specification"};
inline constexpr Message kIllegalAttributeValue{Severity::Error, "Illegal specification"};
inline constexpr Message kIllegalPlaceValue{Severity::Error, "Illegal place value"};
inline constexpr Message kIllegalValue{Severity::Error, "Illegal value"};

// The tokenizer.
inline constexpr Message kLiteralTooLong{Severity::Error,
                                         "Quoted literal is too long or unterminated"};
inline constexpr Message kCommentNotClosed{Severity::Error, "Comment begun at line {} not closed"};
// Has two slots where kCommentNotClosed has one, so a report that switches between the two must
// change its arguments as well.
inline constexpr Message kIncludeCommentNotClosed{Severity::Error,
                                                  "Comment begun at line {} ({}) not closed"};

// WORDS and the vocabulary.
inline constexpr Message kNoLexicalValue{Severity::Error, "No lexical value for word"};
inline constexpr Message kIllegalLexicalValue{Severity::Error, "Illegal lexical value"};
inline constexpr Message kIllegalWordLexicalValue{Severity::Error,
                                                  "Illegal word lexical value of {}"};
inline constexpr Message kIllegalWordModifier{Severity::Warning, "Illegal word modifier"};
inline constexpr Message kIllegalCharacterInWord{Severity::Error, "Illegal character in word"};
// The limit is spelled out in the text, not filled in through a slot; if the limit changes, this
// text must change with it.
inline constexpr Message kWordTooLong{Severity::Error, "Word longer than 248 characters"};

// ITEMS.
inline constexpr Message kMissingItemNumber{Severity::Error, "Missing item number"};
inline constexpr Message kIllegalItemLexicalValue{Severity::Error,
                                                  "Illegal item lexical value of {}"};
inline constexpr Message kMultiplyDefinedItem{Severity::Error, "Multiply defined item #{}"};
inline constexpr Message kIllegalAdjective{Severity::Error, "Illegal adjective"};
inline constexpr Message kNonAdjective{Severity::Error, "Non-adjective specified"};
inline constexpr Message kIllegalDirection{Severity::Error, "Illegal direction"};
inline constexpr Message kIllegalDisposition{Severity::Error, "Illegal disposition"};
inline constexpr Message kIllegalBodyPartState{Severity::Error, "Illegal body part state"};
inline constexpr Message kTypeMismatch{Severity::Error, "Type mismatch"};
inline constexpr Message kIllegalItemAttribute{Severity::Error, "Illegal item attribute"};
inline constexpr Message kItemNameAreaExhausted{Severity::Error, "Item name area exhausted"};

// Item links and the cross-reference checks.
inline constexpr Message kNodeForItemNotDefined{Severity::Error,
                                                "Node for item #{} not defined yet"};
inline constexpr Message kItemNotLinked{Severity::Warning, "Item #{} not linked"};
// The slots fill from left to right, the referring item first: 12 and 40 give "Item #12 illegally
// references item #40".
inline constexpr Message kItemIllegallyReferences{Severity::Error,
                                                  "Item #{} illegally references item #{}"};
inline constexpr Message kItemInCircularChain{Severity::Error,
                                              "Item #{} linked into a circular chain"};
inline constexpr Message kItemLinkedToItself{Severity::Error, "Item #{} linked to itself"};
inline constexpr Message kItemIllegallyLinked{Severity::Error, "Item #{} illegally linked"};
inline constexpr Message kItemMultiplyLinked{Severity::Error, "Item #{} multiply linked"};
inline constexpr Message kItemNotDefined{Severity::Error, "Item #{} referenced but not defined"};
inline constexpr Message kUnreferencedNode{Severity::Warning, "Unreferenced node #{}"};

// MAP.
inline constexpr Message kIllegalNodeAttribute{Severity::Error, "Illegal node attribute"};
inline constexpr Message kIllegalNodeNumber{Severity::Error, "Illegal node number"};
inline constexpr Message kMultiplyDefinedNode{Severity::Error, "Multiply defined node"};

// PARAMETERS.
inline constexpr Message kIllegalParameterName{Severity::Error, "Illegal parameter name"};
inline constexpr Message kMissingParameterValue{Severity::Error, "Missing parameter value"};
inline constexpr Message kExpectedQuote{Severity::Error, "Expected quote"};
// The 16 is fixed text here too and must agree with the room for the prompt in the parameters
// record, which starts out as "> " with length 2.
inline constexpr Message kPromptTruncated{Severity::Warning, "Prompt truncated to 16 characters"};
inline constexpr Message kExpectedSeason{Severity::Error, "Expected season specification"};
inline constexpr Message kExpectedWeather{Severity::Error, "Expected weather specification"};

// MENU.
inline constexpr Message kMissingValues{Severity::Error, "Missing value(s)"};
inline constexpr Message kMissingRoutineValue{Severity::Error, "Missing routine value"};
inline constexpr Message kUndefinedWord{Severity::Error, "Undefined word"};
inline constexpr Message kIllegalRoutineValue{Severity::Error, "Illegal routine value"};
inline constexpr Message kIllegalMenuFlag{Severity::Error, "Illegal flag specification"};

// The data file.
inline constexpr Message kDataFileIsSource{Severity::Error,
                                           "Data file is a source file, not replaced"};
inline constexpr Message kWordsSegmentTooLarge{
    Severity::Error, "Words segment too large for the data file header - {} bytes"};
inline constexpr Message kNamesSegmentTooLarge{
    Severity::Error, "Names segment too large for the data file header - {} bytes"};
// The menu size also takes in the zero fill before the Text segment, which is added only after the
// message text has been compiled, so it is not final before that stage.
inline constexpr Message kMenuSegmentTooLarge{
    Severity::Error, "Menu segment too large for the data file header - {} bytes"};

// The message text.
inline constexpr Message kBlankLine{Severity::Warning, "Blank line"};
inline constexpr Message kIllegalTextDirective{Severity::Error, "Illegal text directive"};
inline constexpr Message kTruncatingText{Severity::Warning, "Truncating text"};
// The only message here with four fields: besides the text it brings its own position phrase and a
// tail with two slots. With 20 and 15 the tail reads " (20 to 15)".
inline constexpr Message kTextNotAscending{
    Severity::Error, "Messages not in ascending numerical order", " at text line ", " ({} to {})"};
inline constexpr Message kMultiLineMessage{Severity::Warning,
                                           "Multi-line message #{} text not necessary"};

}  // namespace zyk::messages
