/*
 * Gives the properties of a layout small numbered sets of values and declares the functions that
 * turn those values into names and back. A name read from a layout passes through a StringTo
 * function and becomes a one-byte number; the program works with the number, and saving goes back
 * through the matching ToString function. Files hold names and code holds numbers, so the two
 * break separately: a moved enumerator shifts the dispatcher's cases, while a changed name string
 * no longer matches files that hold the old one. A new value therefore belongs at the end of its
 * enumeration, with its count and both conversions extended together.
 */
#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>

// The layout vocabulary both programs compile in. The numbers are fixed: the
// event dispatcher numbers its cases by Tevent, presses are handled by
// Tbuttontype, and the editor's lists show the values in this order. The
// layout file stores the names only.

// What a bEVENT button runs.
enum Tevent : std::uint8_t {
  // Zero on purpose matters here: a Tevent cleared to zero and one read from an unmatched name are
  // both eINVALID, so neither can pass for a real event.
  eINVALID,                       // 0
  ePRINT,                         // 1
  eSAVE,                          // 2
  eLOAD,                          // 3
  // Distinct from eINVALID: cleared memory and unmatched names give 0, not 4. Code that tests for
  // one of the two does not catch the other.
  eNONE,                          // 4
  eCHECKTEXTCHANGEDBEFORESAVE,    // 5
  eCHECKTEXTCHANGEDBEFORELOAD,    // 6
  eSHOUTTHIS,                     // 7
  eSETVOLUME,                     // 8
  eSAVEBYGENERATEDFILENAME,       // 9
  eSAVEBYTHISFILENAME,            // 10
  // Z to A has the lower number here, but A to Z has it in the mail and music pairs (15/16, 19/20,
  // 147/148, 149/150). The direction of a sort can't be worked out from an odd or even number, so
  // each event needs its own case.
  eSORTFILELISTNAMEZTOA,          // 11
  eSORTFILELISTNAMEATOZ,          // 12
  eSORTFILELISTDATEOLDESTFIRST,   // 13
  eSORTFILELISTDATENEWESTFIRST,   // 14
  eSORTMAILLISTFROMATOZ,          // 15
  eSORTMAILLISTFROMZTOA,          // 16
  eSORTMAILLISTDATEOLDESTFIRST,   // 17
  eSORTMAILLISTDATENEWESTFIRST,   // 18
  eSORTMAILLISTSUBJECTATOZ,       // 19
  eSORTMAILLISTSUBJECTZTOA,       // 20
  // Shares its whole spelling with the start of eLOADSELECTEDTEXTTOMAIL (124). Names must be
  // compared in full, since a prefix test would take 124 for 21.
  eLOADSELECTEDTEXT,              // 21
  eGETEMAILHEADERS,               // 22
  eSETFILENAMEFROMINPUTANDSAVE,   // 23
  eDELETESELECTEDMAIL,            // 24
  eSHOWSELECTEDMAIL,              // 25
  ePAGEDOWNPREVIEWPANE,           // 26
  ePAGEUPPREVIEWPANE,             // 27
  ePREPAREFORWARDSELECTED,        // 28
  eSENDOUTGOINGMAIL,              // 29
  eCHANGEMAILSUBJECT,             // 30
  eCLEAROUTGOINGMAIL,             // 31
  eADDMAILADDRESSTODESTLIST,      // 32
  eADDSELECTEDFROMADDRESSBOOK,    // 33
  ePREVITEMCURRENTLIST,           // 34
  eNEXTITEMCURRENTLIST,           // 35
  ePAGEUPCURRENTLIST,             // 36
  ePAGEDOWNCURRENTLIST,           // 37
  eTOPCURRENTLIST,                // 38
  eBOTTOMCURRENTLIST,             // 39
  ePREPAREREPLYSELECTEDMAIL,      // 40
  ePREPAREREPLYALLSELECTEDMAIL,   // 41
  eCHARFORWARD,                   // 42
  eCHARBACK,                      // 43
  eWORDFORWARD,                   // 44
  eWORDBACK,                      // 45
  eSENTENCEFORWARD,               // 46
  eSENTENCEBACK,                  // 47
  ePARAFORWARD,                   // 48
  ePARABACK,                      // 49
  eSTARTOFTEXT,                   // 50
  eENDOFTEXT,                     // 51
  eLINEUP,                        // 52
  eLINEDOWN,                      // 53
  eCLOSEPROGRAM,                  // 54
  eFETCHMAILS,                    // 55
  eTOGGLESHIFT,                   // 56
  eSAYWORD,                       // 57
  eSAYSENTENCE,                   // 58
  eSAYPARA,                       // 59
  eSAYTEXT,                       // 60
  eCHECKTEXTCHANGEDBEFORENEW,     // 61
  ePREPARESENDCURRENTTEXT,        // 62
  eLOADSENTMAIL,                  // 63
  eENTERWORDFROMINPUTANDADD,      // 64
  eTOGGLEVOICEONOFF,              // 65
  // The eWWW events do not form one range: 66 to 76 are followed by 156 to 159 and then 182. A
  // test such as "66 or above and 76 or below" misses the later five.
  eWWWTOURL,                      // 66
  eWWWTOURLININPUT,               // 67
  eWWWBACK,                       // 68
  eWWWFORWARD,                    // 69
  eWWWSCANLINKSUP,                // 70
  eWWWSCANLINKSDOWN,              // 71
  eWWWSCANLINKSSTOP,              // 72
  eWWWSCANLINKSFASTER,            // 73
  eWWWSCANLINKSSLOWER,            // 74
  eWWWSTOPLOADING,                // 75
  eWWWFOLLOWLINK,                 // 76
  eDELWORD,                       // 77
  eDELSENTENCE,                   // 78
  eDELPARAGRAPH,                  // 79
  eCONFIGDWELL,                   // 80
  eCONFIGSUGGESTIONSONWORDBUTTON, // 81
  eCONFIGREADWHEN,                // 82
  eCONFIGSAVEUSERLANGUAGE,        // 83
  eJAPENDOFSENTENCE,              // 84
  // Separate from ePAGEUPPREVIEWPANE (27) and ePAGEUPCURRENTLIST (36), which begin with the same
  // letters; the three need their own cases.
  ePAGEUP,                        // 85
  ePAGEDOWN,                      // 86
  // The eIME events run without a gap from 87 to 103, and the eAPP events follow from 104 to 118.
  // A value put in between would push up every number after it.
  eIMEINPUTSTART,                 // 87
  eIMEINPUTEND,                   // 88
  eIMECONVSTART,                  // 89
  eIMECONVEND,                    // 90
  eIMECANDIDATESTART,             // 91
  eIMECANDIDATEEND,               // 92
  eIMECANDIDATELIST,              // 93
  eIMECANDIDATESELECT,            // 94
  eIMECLAUSEPREVIOUS,             // 95
  eIMECLAUSENEXT,                 // 96
  eIMECLAUSESHORTEN,              // 97
  eIMECLAUSEEXPAND,               // 98
  eIMECURSORLEFT,                 // 99
  eIMECURSORRIGHT,                // 100
  eIMECURSORUP,                   // 101
  eIMECURSORDOWN,                 // 102
  eIMESENDESC,                    // 103
  eAPPLAUNCH,                     // 104
  eAPPSAVEEXIT,                   // 105
  eAPPMENUITEM,                   // 106
  eAPPCONTROLSTART,               // 107
  eAPPCONTROLEND,                 // 108
  eAPPCURSORUP,                   // 109
  eAPPCURSORDOWN,                 // 110
  eAPPCURSORLEFT,                 // 111
  eAPPCURSORRIGHT,                // 112
  eAPPKEYENTER,                   // 113
  eAPPKEYBACKSPACE,               // 114
  eAPPSENDTEXT,                   // 115
  eAPPSHOWFILELIST,               // 116
  eAPPOPENSELECTEDFILE,           // 117
  eAPPOPENINPUTFILE,              // 118
  eUSERSENTENCE,                  // 119
  eCONFIG,                        // 120
  ePLAYSOUND,                     // 121
  eSAYYES,                        // 122
  eSAYNO,                         // 123
  eLOADSELECTEDTEXTTOMAIL,        // 124
  eSTARTOFMAIL,                   // 125
  eLOADFILELIST,                  // 126
  // The music events are split as well: 127 to 136, then 145 and 146, the sorts at 147 to 150, and
  // 190. List them one by one when treating them as a group.
  eMUSICPLAY,                     // 127
  eMUSICPAUSE,                    // 128
  eMUSICSTOP,                     // 129
  eMUSICNEXT,                     // 130
  eMUSICPREVIOUS,                 // 131
  eMUSICLOADLIST,                 // 132
  eMUSICVOLUMEUP,                 // 133
  eMUSICVOLUMEDOWN,               // 134
  eMUSICSHOWLIST,                 // 135
  eMUSICMODIFYLIST,               // 136
  eEYECONTROLSTART,               // 137
  eEYECONTROLSTOP,                // 138
  ePDFSCALE,                      // 139
  ePDFREADOUT,                    // 140
  ePDFREADSTOP,                   // 141
  ePDFGOTOBEGIN,                  // 142
  ePDFGOTOEND,                    // 143
  ePDFSEARCHFILE,                 // 144
  eMUSICSEARCHBYTITLE,            // 145
  eMUSICSEARCHBYARTIST,           // 146
  eSORTMUSICARTISTATOZ,           // 147
  eSORTMUSICARTISTZTOA,           // 148
  eSORTMUSICTITLEATOZ,            // 149
  eSORTMUSICTITLEZTOA,            // 150
  eVIDEOPLAY,                     // 151
  eVIDEOSTOP,                     // 152
  eVIDEOPAUSE,                    // 153
  eVIDEONEXT,                     // 154
  eVIDEOPREVIOUS,                 // 155
  eWWWADDLINK,                    // 156
  eWWWDELETELINK,                 // 157
  eWWWSWITCHSCAN,                 // 158
  eWWWEDITLINK,                   // 159
  eLAYOUTSCANMODE,                // 160
  eCONFIGSCANTIME,                // 161
  eEXPERIENCE,                    // 162
  eMINIMIZE,                      // 163
  eLOADDASHER,                    // 164
  eDASHERTEXTTOLUMIVOX,           // 165
  eDASHERSLOWER,                  // 166
  eDASHERFASTER,                  // 167
  eDASHERINFOR,                   // 168
  eDASHERCLEAR,                   // 169
  eCONFIGSCROLLLEFT,              // 170
  eCONFIGSCROLLRIGHT,             // 171
  ePREDICTONOFF,                  // 172
  eCONFIGFONTSIZE,                // 173
  eLOADLAYOUTLIST,                // 174
  eLOADSELECTEDLAYOUT,            // 175
  eDASHERSTARTORSTOPINPUT,        // 176
  eCONFIGDWELLONOFF,              // 177
  eCONTROLTYPE,                   // 178
  eBARACTION,                     // 179
  eACCUMULATEDWELL,               // 180
  eCONFIGSIZE,                    // 181
  eWWWSCANJUMP,                   // 182
  eEXIT,                          // 183
  eCONFIGWORDSUGGESTIONNUM,       // 184
  eLOCKKEYBOARD,                  // 185
  eOUTPUTDEVICE,                  // 186
  eINITCHINESE,                   // 187
  eDELETECHINESE,                 // 188
  eSHOW6PREDICTCHINESE,           // 189
  eMUSICMODIFYLISTREMOVE,         // 190
  eLOADDRAFTMAIL,                 // 191
  ePREPARESELECTEDDRAFT,          // 192
  eCLICKPAUSE,                    // 193
  eSETMINFONTSIZE,                // 194
  eSHOWCURSOR,                    // 195
  eINPUTACCENT,                   // 196
  eOPERATIONUNDO,                 // 197
  eGETWORKLIST,                   // 198
  eGETNEXTWORKLIST,               // 199
  eGETAUTHORLIST,                 // 200
  eGETPREVIOUSWORKLIST,           // 201
  eGETWORK,                       // 202
  eSETPAGECONTENT,                // 203
  eBOOKMARK,                      // 204
  eGETPERIOD,                     // 205
  eGOTOAUTHORPORT,                // 206
  eDELETEBOOKMARK,                // 207
  eGETPERIODLIST,                 // 208
  eSTARTGETUSERDATA,              // 209
  eEURO,                          // 210
  eCONNECTLIBRARY,                // 211
  eGETPREVIOUSAUTHORLIST,         // 212
  eGETNEXTAUTHORLIST,             // 213
  eGETAUTHORBYWORKID,             // 214
  eSHOWSELECTEDAUTHOR,            // 215
  eGETPERIODPORTRAIT,             // 216
  eSHOWBOOKMARKLIST,              // 217
  eLOADBOOKMARK,                  // 218
  eGETNEXTPAGE,                   // 219
  eGETPREVIOUSPAGE,               // 220
  eKEZTEST,                       // 221
  eGOTOCURRENTLIST,               // 222
  // The last value, so the next event becomes 224 and eventCount goes to 225. One byte holds 0 to
  // 255, which leaves room for 32 more events before the underlying type has to grow.
  eINPUTCHINESEORENGLISH,         // 223
};

// What a press of the button does.
enum Tbuttontype : std::uint8_t {
  // A Tbuttontype cleared to zero is this real kind, not an unset mark. An unmatched name gives
  // bDEAD (9) instead, so the two defaults differ and a new button needs its kind set explicitly.
  bMLC,                     // 0
  bMLW,                     // 1
  bCHAR,                    // 2
  bWORD,                    // 3
  bSPACE,                   // 4
  bBACKSPACE,               // 5
  bSTATECHANGE,             // 6
  bJAPCHAR,                 // 7
  bJAPACCENT,               // 8
  // Also the result for an unmatched name. The value keeps no trace of the text it came from, so a
  // bDEAD read from a misspelt name looks the same as one that was stored as bDEAD.
  bDEAD,                    // 9
  bEVENT,                   // 10
  // The two ends of string input (11 and 12) come before its start (13), while text input has its
  // start first (16, then 17 and 18). Don't reach an end kind by adding a fixed offset to a start
  // kind.
  bENDINPUTSTRINGOK,        // 11
  bENDINPUTSTRINGCANCEL,    // 12
  bSTARTINPUTSTRING,        // 13
  bSTARTADDFROMADDRESSBOOK, // 14
  bENDADDFROMADDRESSBOOK,   // 15
  bSTARTINPUTTEXT,          // 16
  bENDINPUTTEXTOK,          // 17
  bENDINPUTTEXTCANCEL,      // 18
  bNEWLINE,                 // 19
  bT9MLW,                   // 20
  bT9ANDNORMALMLW,          // 21
  // The last kind; one added after it gets 23, and buttonTypeCount must then become 24.
  bCHINESE,                 // 22
};

// The working area a state shows beside its buttons.
enum Twindowstate : std::uint8_t {
  // Both the zero value and the result for an unmatched name, so a state that ends up here may
  // have asked for a different area.
  wsEDITOR,                  // 0
  wsEDITOR2,                 // 1
  wsCONFIG,                  // 2
  wsINPUT,                   // 3
  wsFILELIST,                // 4
  wsMAILLIST,                // 5
  wsSHOWMAIL,                // 6
  wsSHOWOUTGOINGMAIL,        // 7
  wsSHOWADDRESSBOOK,         // 8
  wsSHOWENTEREDADDRESSES,    // 9
  wsALLBUTTONS,              // 10
  wsPROBEDITOR,              // 11
  wsPROBINPUT,               // 12
  wsBROWSER,                 // 13
  wsSHOWFILELISTWITHOUTDATA, // 14
  wsPDFREADER,               // 15
  wsLISTEDITOR,              // 16
  wsMOVIE,                   // 17
  wsMUSICLIST,               // 18
  wsMUSIC,                   // 19
  wsWEBEDITOR,               // 20
  wsMINIMIZE,                // 21
  wsDASHER,                  // 22
  wsCONFIGSCROLL,            // 23
  // This name is the beginning of wsWEBBROWSER1, and wsBROWSER (13) is a third value of its own.
  // Only a comparison of the full name keeps them apart.
  wsWEBBROWSER,              // 24
  wsWEBBROWSER1,             // 25
  wsCHINESE,                 // 26
};

// The Japanese accent a bJAPACCENT button applies.
enum Taccent : std::uint8_t { jaBALL, jaDOUBLESTROKE };

// The mail destination list a button adds to.
enum Taddresslist : std::uint8_t { alNONE, alRECIPIENTS, alCC, alBCC };

// How the shown caption is made from the button's Caption.
enum Tcaptiongenerator : std::uint8_t {
  // Zero and also the result for an unmatched name; the message box is the only sign that tells
  // the second case from a stored cgNONE.
  cgNONE,
  cgALLCAPS,
  cgNOCAPS,
  cgMLW,
  cgADDFILENAME,
  cgADDDATE,
  cgRECENTFILE
};

// Normal or experiment operation of a layout.
enum Tmode : std::uint8_t { mNORMAL, mEXPERIMENT };

// The keyboard kind of the word prediction.
enum Tpredictor : std::uint8_t { ptNORMAL, ptAMB6BUTTONS, ptAMB2BUTTONS };

// The layout's language; the names also pick the user-interface text table.
enum Tlayoutlanguage : std::uint8_t {
  // These enumerators have no prefix and are unscoped, so plain words such as English enter the
  // global scope of every file that includes this header. Cleared memory reads as Danish (0),
  // while an unmatched name gives English (1).
  Danish,
  English,
  Japanese,
  Italian,
  Chinese,
  German,
  // A language of its own beside Chinese (4); a check for one does not cover the other.
  ChineseNew,
  Belgium,
  Switzerland,
  Spain,
  Finnish,
  France,
  Iceland,
  Norwegian,
  Poland,
  Portugal,
  Swedish
};

namespace lumivox {

// How many values each enumeration has; values run from 0 without gaps.
constexpr int eventCount = 224;
// Each count is the last value plus one, here bCHINESE 22 + 1 = 23. Valid positions run from 0 to
// count - 1, and the count must be raised by hand when a value is added.
constexpr int buttonTypeCount = 23;
constexpr int windowStateCount = 27;
constexpr int accentCount = 2;
constexpr int addressListCount = 4;
constexpr int captionGeneratorCount = 7;
constexpr int modeCount = 2;
constexpr int predictorCount = 3;
// Swedish is 16, which makes 17 languages. A position of 17 is already outside the enumeration.
constexpr int languageCount = 17;

} // namespace lumivox

// ---- Names --------------------------------------------------------------------
// Value to name. A value outside its enumeration is a fault of the caller:
// every stored value comes from a name or from a position in an editor list.
// These raise Exception for it (so a save fails instead of writing garbage),
// except LanguageToString, which answers "1" (read back as English).
WideString EventToString(Tevent Value);
// The fixed byte type lets a cast store any number from 0 to 255 without complaint, so a wrong
// value shows up only here: 22 has a name, 23 raises.
WideString ButtonTypeToString(Tbuttontype Value);
WideString WindowStateToString(Twindowstate Value);
WideString AccentToString(Taccent Value);
WideString AddressListToString(Taddresslist Value);
WideString CaptionGeneratorToString(Tcaptiongenerator Value);
WideString ModeToString(Tmode Value);
WideString PredictorToString(Tpredictor Value);
// Value 17, for instance, gives "1". That text is no language name, so StringToLanguage falls back
// to English: the save succeeds, but the faulty value comes back as a different language.
WideString LanguageToString(Tlayoutlanguage Value);

// Name to value. A name matches only when it is spelled exactly (case counts,
// nothing is trimmed). A name that matches nothing is no error; it gives:
//   StringToEvent            eINVALID, after a message box showing the name,
//                            caption "kez"
//   StringToButtonType       bDEAD
//   StringToWindowState      wsEDITOR
//   StringToAccent           the target as it was
//   StringToAddressList      alNONE
//   StringToCaptionGenerator cgNONE, after a message box showing the name,
//                            caption "kez, 3261"
//   StringToMode             mNORMAL
//   StringToPredictor        ptNORMAL
//   StringToLanguage         English
void StringToEvent(Tevent& Target, const WideString& Name);
// Target is overwritten even when nothing matches, and no result reports the failure. A caller
// that must know compares the name itself before the call.
void StringToButtonType(Tbuttontype& Target, const WideString& Name);
void StringToWindowState(Twindowstate& Target, const WideString& Name);
// Set Target before the call, because an unmatched name leaves it alone: a Target holding
// jaDOUBLESTROKE still holds it afterwards, and an uninitialised one stays uninitialised.
void StringToAccent(Taccent& Target, const WideString& Name);
void StringToAddressList(Taddresslist& Target, const WideString& Name);
void StringToCaptionGenerator(Tcaptiongenerator& Target, const WideString& Name);
// Returns the value instead of filling a target, so there is no earlier value to keep. An
// unmatched name and a stored mNORMAL give the same answer.
Tmode StringToMode(const WideString& Name);
Tpredictor StringToPredictor(const WideString& Name);
// An empty name or one in the wrong case, such as "english", matches nothing and also gives
// English, so the result alone doesn't show that the name was known.
Tlayoutlanguage StringToLanguage(const WideString& Name);
