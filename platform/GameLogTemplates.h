/*
 * Pieces that GameLogFile.cpp both writes and searches for, so the exact bytes here decide how an
 * existing log is read back. A start block is kStartHeadA, the text between, kStartHeadB, then
 * kComputerName and each machine field, closed by kStartClose. FindCarriedRange recognises a start
 * block only by matching both head parts around the computer name key. A cut file is read up to
 * the last kRowC or kStartClose, and kFooter is overwritten by each new row and written again
 * after it.
 */
#pragma once
// The texts "Log.html" is made of: the header, the start block of each game
// start, the rows and the footer that closes the file after every row.

namespace game_log {

// Shared by the three dashed separator lines of a start block, and undefined at the end so the
// name stays inside this header.
#define DASHES                                                                              \
  "----------------------------------------------------------------------------------------" \
  "----------------------------------------------------------------------------------------" \
  "------------------------------------------------"

// WriteRow checks for exactly these bytes at the end of the file to put the next row in their
// place, and FindCarriedRange stops at the first one found; with different text, older logs read
// as having no footer.
inline constexpr char kFooter[] = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";

// The header declares the character set the rows are in (the game's code
// page) between its two parts.
inline constexpr char kHeaderA[] = "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
inline constexpr char kHeaderB[] =
    "\">\n<title>Game log</title></head>\n<body>\n\t\t<P><FONT face=\"Arial\" "
    "color=\"#999999\">\n\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" "
    "border=\"0\">\n\t\t\t\t<TBODY>\n";

// FindCarriedRange expects this text headSize bytes before "Computername:", so its length is part
// of headSize.
inline constexpr char kStartHeadA[] =
    "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" DASHES
    "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P>"
    "<STRONG><FONT color=\"black\" size=\"2\">";

// Must end exactly where kComputerName begins, because the search compares these bytes against
// those just before the computer name key.
inline constexpr char kStartHeadB[] =
    "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" "
    "height=\"19\"><FONT color=\"#999999\" size=\"2\">" DASHES
    "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P>"
    "<FONT color=\"black\" size=\"2\">";

inline constexpr char kComputerName[] = "Computername: ";
inline constexpr char kOs[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">OS: ";
inline constexpr char kLanguage[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Language: ";
inline constexpr char kProcessor[] =
    "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Processor: ";
inline constexpr char kVideo[] =
    "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Video: ";
inline constexpr char kMemory[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Memory status: ";
// One of the two endings a file without a footer is read up to; whatever follows the last one is
// treated as a cut row.
inline constexpr char kStartClose[] =
    "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
    "height=\"17\"><FONT color=\"#999999\" size=\"2\">" DASHES "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";

inline constexpr char kRowA[] = "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n";
inline constexpr char kRowB[] =
    "\t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT color=\"black\" size=\"2\">\n";
// Ends each row, and is the other ending a cut file is read up to.
inline constexpr char kRowC[] = "\t</FONT></TD>\n</TR>\n";

inline constexpr char kInfo[] = "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>";
inline constexpr char kDebug[] = "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>";
inline constexpr char kError[] = "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
inline constexpr char kWarning[] = "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>";

#undef DASHES

}  // namespace game_log
