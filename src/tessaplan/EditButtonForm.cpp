/*
 * Lets the user edit one layout button in a modal dialog built wholly in code. SetButton copies a
 * button into the controls, the user changes them, and GetButton writes them back once the dialog
 * has closed with OK. The chosen function gives a button type, and that type decides through a set
 * of bits which fields can be used and what their labels say. Number fields stay text until the
 * end, so they are checked on OK and again in GetButton. SetButton has to run before GetButton,
 * because the constructor puts a number only into the dwell field.
 */
#include "tessaplan/EditButtonForm.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/SysUtils.h"
#include "tessaplan/CopyColorForm.h"
#include "tessaplan/FormParts.h"

TEditButtonForm* EditButtonForm = nullptr;

namespace {

// The function box's first 22 items: the button types but bEVENT.
const char* const typeItems[TEditButtonForm::firstEventItem] = {
    "Most likely character #",                      // item 0
    "Most likely word #",                           // item 1
    "European letter",                              // item 2
    "String/word",                                  // item 3
    "Space",                                        // item 4
    "Backspace",                                    // item 5
    "Goto another state",                           // item 6
    "Japanese letter",                              // item 7
    "Japanese accent toggle",                       // item 8
    "Dead button",                                  // item 9
    "End string input, OK",                         // item 10
    "End string input, Cancel",                     // item 11
    "Start string input",                           // item 12
    "Start adding from address book",               // item 13
    "End adding from address book",                 // item 14
    "Start multiline text input",                   // item 15
    "End multiline text input, OK",                 // item 16
    "End multiline text input, Cancel",             // item 17
    "Newline",                                      // item 18
    "Most likely T9-word #",                        // item 19
    "Most likely combined T9 and predictor word #", // item 20
    "Chinese button (bChinese",                     // item 21
};

// One text per event, by event value; the function box shows them from
// item 22 on, the event box from item 0 on.
const char* const eventItems[lumivox::eventCount] = {
    "eINVALID",                                                                               // 0
    "Print current test (ePRINT)",                                                            // 1
    "Save text with current filename (eSAVE)",                                                // 2
    "eLOAD",                                                                                  // 3
    "Nothing happens (eNONE)",                                                                // 4
    "eCHECKTEXTCHANGEDBEFORESAVE",                                                            // 5
    "eCHECKTEXTCHANGEDBEFORELOAD",                                                            // 6
    "Say text in parameter in loud voice (eSHOUTTHIS)",                                       // 7
    "Set volume to value in IntParameter 1..4 (eSETVOLUME)",                                  // 8
    "eSAVEBYGENERATEDFILENAME",                                                               // 9
    "eSAVEBYTHISFILENAME",                                                                    // 10
    "Sort file list Z to A (eSORTFILELISTNAMEZTOA)",                                          // 11
    "Sort file list A to Z (eSORTFILELISTNAMEATOZ)",                                          // 12
    "Sort file list by date, oldest first (eSORTFILELISTDATEOLDESTFIRST)",                    // 13
    "Sort file list by date, newest first (eSORTFILELISTDATENEWESTFIRST)",                    // 14
    "Sort Inbox by sender, A to Z (eSORTMAILLISTFROMATOZ)",                                   // 15
    "Sort Inbox by sender, Z to A (eSORTMAILLISTFROMZTOA)",                                   // 16
    "Sort Inbox by date, oldest first (eSORTMAILLISTDATEOLDESTFIRST)",                        // 17
    "Sort Inbox by date, newest first (eSORTMAILLISTDATENEWESTFIRST)",                        // 18
    "Sort Inbox by subject, A to Z (eSORTMAILLISTSUBJECTATOZ)",                               // 19
    "Sort Inbox by subject, Z to A (eSORTMAILLISTSUBJECTZTOA)",                               // 20
    "Load the selecte text from file list (eLOADSELECTEDTEXT)",                               // 21
    "Update inbox mail list (eGETEMAILHEADERS)",                                              // 22
    "eSETFILENAMEFROMINPUTANDSAVE",                                                           // 23
    "Delete selected mail from Inbox (eDELETESELECTEDMAIL)",                                  // 24
    "Show selected mail from Inbox (eSHOWSELECTEDMAIL)",                                      // 25
    "ePAGEDOWNPREVIEWPANE",                                                                   // 26
    "ePAGEUPPREVIEWPANE",                                                                     // 27
    "Prepare for forward selected mail in inbox (ePREPAREFORWARDSELECTED)",                   // 28
    "Send mail being edited (eSENDOUTGOINGMAIL)",                                             // 29
    "Make current input string mail subject (eCHANGEMAILSUBJECT)",                            // 30
    "Clear/new outgoing mail for editing (eCLEAROUTGOINGMAIL)",                               // 31
    "Add string input as Email address to destination list (eADDMAILADDRESSTODESTLIST)",      // 32
    "Add selected address in address book to destination list (eADDSELECTEDFROMADDRESSBOOK)", // 33
    "Previous item in list (ePREVITEMCURRENTLIST)",                                           // 34
    "Next item in list (eNEXTITEMCURRENTLIST)",                                               // 35
    "Page up in list (ePAGEUPCURRENTLIST)",                                                   // 36
    "Page down in list (ePAGEDOWNCURRENTLIST)",                                               // 37
    "Go to top of list (eTOPCURRENTLIST)",                                                    // 38
    "Go to bottom of list (eBOTTOMCURRENTLIST)",                                              // 39
    "Prepare reply selected mail in inbox (ePREPAREREPLYSELECTEDMAIL)",                       // 40
    "Prepare reply all selcted mail in inbox (ePREPAREREPLYALLSELECTEDMAIL)",                 // 41
    "Move cursor one char forward (eCHARFORWARD)",                                            // 42
    "Move cursor one char back (eCHARBACK)",                                                  // 43
    "Move cursor one word forward (eWORDFORWARD)",                                            // 44
    "Move cursor one word back (eWORDBACK)",                                                  // 45
    "Move cursor one sentence forward (eSENTENCEFORWARD)",                                    // 46
    "Move cursor one sentence back (eSENTENCEBACK)",                                          // 47
    "Move cursor one paragraph forward (ePARAFORWARD)",                                       // 48
    "Move cursor one paragraph back (ePARABACK)",                                             // 49
    "Move cursor to start of text (eSTARTOFTEXT)",                                            // 50
    "Move cursor to end of text (eENDOFTEXT)",                                                // 51
    "Move cursor one line up (eLINEUP)",                                                      // 52
    "Move cursor one line down (eLINEDOWN)",                                                  // 53
    "CLOSE the program (eCLOSEPROGRAM)",                                                      // 54
    "Fetch new email (eFETCHMAILS)",                                                          // 55
    "Shift up/down (eTOGGLESHIFT)",                                                           // 56
    "Say current word (eSAYWORD)",                                                            // 57
    "Say current sentence (eSAYSENTENCE)",                                                    // 58
    "Say current paragraph (eSAYPARA)",                                                       // 59
    "Say all text (eSAYTEXT)",                                                                // 60
    "Ask if user wants a new text (eCHECKTEXTCHANGEDBEFORENEW)",                              // 61
    "Copy current text to outgoing mail for editing (ePREPARESENDCURRENTTEXT)",               // 62
    "Load contents of sent mail folder (eLOADSENTMAIL)",                                      // 63
    "Add input to dictionary and text (eENTERWORDFROMINPUTANDADD)",                           // 64
    "Toggle voice on/off (eTOGGLEVOICEONOFF)",                                                // 65
    "eWWWTOURL",                                                                              // 66
    "eWWWTOURLININPUT",                                                                       // 67
    "eWWWBACK",                                                                               // 68
    "eWWWFORWARD",                                                                            // 69
    "eWWWSCANLINKSUP",                                                                        // 70
    "eWWWSCANLINKSDOWN",                                                                      // 71
    "eWWWSCANLINKSSTOP",                                                                      // 72
    "eWWWSCANLINKSFASTER",                                                                    // 73
    "eWWWSCANLINKSSLOWER",                                                                    // 74
    "eWWWSTOPLOADING",                                                                        // 75
    "eWWWFOLLOWLINK",                                                                         // 76
    "Delete word (eDELWORD)",                                                                 // 77
    "Delete sentence (eDELSENTENCE)",                                                         // 78
    "Delete paragraph (eDELPARAGRAPH)",                                                       // 79
    "Setup dwelltime (eCONFIGDWELL)",                                                         // 80
    "Setup number of word suggestions (eCONFIGSUGGESTIONSONWORDBUTTON)",                      // 81
    "Setup when voice is acivated (eCONFIGREADWHEN)",                                         // 82
    "Setup if user language patterns are stred (eCONFIGSAVEUSERLANGUAGE)",                    // 83
    "eJAPENDOFSENTENCE",                                                                      // 84
    "ePAGEUP",                                                                                // 85
    "ePAGEDOWN",                                                                              // 86
    "[IME] Start IME Input (eIMEINPUTSTART)",                                                 // 87
    "[IME] End IME Input (eIMEINPUTEND)",                                                     // 88
    "[IME] Start IME Conversion (eIMECONVSTART)",                                             // 89
    "[IME] End IME Conversion (eIMECONVEND)",                                                 // 90
    "[IME] Start Selecting Candidate (eIMECANDIDATESTART)",                                   // 91
    "[IME] End Selecting Candidate (eIMECANDIDATEEND)",                                       // 92
    "[IME] Show n th Candidate List (eIMECANDIDATELIST)",                                     // 93
    "[IME] Select Candidate (eIMECANDIDATESELECT)",                                           // 94
    "[IME] Select Previous Clause (eIMECLAUSEPREVIOUS)",                                      // 95
    "[IME] Select Next Clause (eIMECLAUSENEXT)",                                              // 96
    "[IME] Shorten Clause (eIMECLAUSESHORTEN)",                                               // 97
    "[IME] Expand Clause (eIMECLAUSEEXPAND)",                                                 // 98
    "[IME] Move Cursor to Left (eIMECURSORLEFT)",                                             // 99
    "[IME] Move Cursor to Right (eIMECURSORRIGHT)",                                           // 100
    "[IME] Move Cursor Up",                                                                   // 101
    "[IME] Move Cursor Down ",                                                                // 102
    "[IME] Send ESC key (eIMESENDESC)",                                                       // 103
    "[App] Launch Application (eAPPLAUNCH)",                                                  // 104
    "[App] Save and Exit Application (eAPPSAVEEXIT)",                                         // 105
    "[App] Do menu item action (eAPPMENUITEM)",                                               // 106
    "[App] Start Control (eAPPCONTROLSTART)",                                                 // 107
    "[App] End Control (eAPPCONTROLEND)",                                                     // 108
    "[App] Move Cursor to Up (eAPPCURSORUP)",                                                 // 109
    "[App] Move Cursor to Down (eAPPCURSORDOWN)",                                             // 110
    "[App] Move Cursor to Left (eAPPCURSORLEFT)",                                             // 111
    "[App] Move Cursor to Right (eAPPCURSORRIGHT)",                                           // 112
    "[App] Send Enter Key (eAPPKEYENTER)",                                                    // 113
    "[App] Send Backspace Key (eAPPKEYBACKSPACE)",                                            // 114
    "[App] Send Text (eAPPSENDTEXT)",                                                         // 115
    "[App] Show File List (eAPPSHOWFILELIST)",                                                // 116
    "[App] Open Selected File (eAPPOPENSELECTEDFILE)",                                        // 117
    "[App] Open File with Input filename (eAPPOPENINPUTFILE)",                                // 118
    "eUSERSENTENCE",                                                                          // 119
    "Show all the setting (eCONFIG)",                                                         // 120
    "Play sound, alarm, (ePLAYSOUND)",                                                        // 121
    "Say Yes (eSAYYES)",                                                                      // 122
    "Say No (eSAYNO)",                                                                        // 123
    "Load text to email (eLOADSELECTEDTEXTTOMAIL)",                                           // 124
    "Go to start of the email (eSTARTOFMAIL)",                                                // 125
    "Load the file list (eLOADFILELIST)",                                                     // 126
    "Play music (eMUSICPLAY)",                                                                // 127
    "Pause music (eMUSICPAUSE)",                                                              // 128
    "Stop music (eMUSICSTOP)",                                                                // 129
    "Play next music (eMUSICNEXT)",                                                           // 130
    "Play previous music (eMUSICPREVIOUS)",                                                   // 131
    "Load music list (eMUSICLOADLIST)",                                                       // 132
    "Increase volume eMUSICVOLUMEUP)",                                                        // 133
    "Decrease volume (eMUSICVOLUMEDOWN)",                                                     // 134
    "Show music list, (eMUSICSHOWLIST)",                                                      // 135
    "Add music to the music list (eMUSICMODIFYLIST)",                                         // 136
    "Start eye control navigation (eEYECONTROLSTART)",                                        // 137
    "Stop eye control navigation (eEYECONTROLSTOP)",                                          // 138
    "Zoom PDF File (ePDFZOOM)",                                                               // 139
    "Read the Current PDF file content (ePDFREADOUT)",                                        // 140
    "Stop reading the PDF content (ePDFREADSTOUT)",                                           // 141
    "Go to the beginning of PDF file (ePDFGOTOBEGIN)",                                        // 142
    "Go to the end of PDF file (ePDFGOTOEND)",                                                // 143
    "Search PDF file (ePDFSEARCHFILE)",                                                       // 144
    "Search music by title (eMUSICSEARCHBYTITLE)",                                            // 145
    "Search music by artist (eMUSICSEARCHBYARTIST)",                                          // 146
    "Sort music a-z by artist (eSORTMUSICARTISTATOZ)",                                        // 147
    "Sort music z-a by artist (eSORTMUSICARTISTZTOA)",                                        // 148
    "Sort music a-z by title (eSORTMUSICTITLEATOZ)",                                          // 149
    "Sort music z-a by title (eSORTMUSICTITLEZTOA)",                                          // 150
    "Play video (eVIDEOPLAY)",                                                                // 151
    "Stop video (eVIDEOSTOP)",                                                                // 152
    "Pause video (eVIDEOPAUSE)",                                                              // 153
    "Next video (eVIDEONEXT)",                                                                // 154
    "Previous video (eVIDEOPREVIOUS)",                                                        // 155
    "Add web link to the favorite list (eWWWADDLINK)",                                        // 156
    "Delete selected web link from the favorite list (eWWWDELETELINK)",                       // 157
    "Switch the browser scanning speed (eWWWSWITCHSCAN)",                                     // 158
    "Edit the favoriate link (eWWWEDITLINK)",                                                 // 159
    "Switch layout scan mode (eLAYOUTSCANMODE) * No longer in use",                           // 160
    "Config layout scanning time (eCONFIGSCANTIME)",                                          // 161
    "Start experiment (eEXPERIENCE)",                                                         // 162
    "Minimize the lumivox (eMINIMIZE)",                                                       // 163
    "Load Dasher (eLOADDASHER)",                                                              // 164
    "Dasher, load text from dasher to lumivox (eDASHERTEXTTOLUMIVOX) ",                       // 165
    "Dasher input speed slower (eDASHERSLOWER)",                                              // 166
    "Dasher input speed faster (eDASHERFASTER)",                                              // 167
    "Dasher information (eDASHERINFOR)",                                                      // 168
    "Dasher, clear the text (eDASHERCLEAR)",                                                  // 169
    "Config-scrollbar, scroll to the left (eCONFIGSCROLLLEFT)",                               // 170
    "Config-scrollbar, scroll to the RIGHT (eCONFIGSCROLLRIGHT)",                             // 171
    "Show the predict letters on the button (ePREDICTONOFF)",                                 // 172
    "Config font size for editor (eCONFIGFONTSIZE)",                                          // 173
    "Load layout list (eLOADLAYOUTLIST)",                                                     // 174
    "Load selected layout (eLOADSELECTEDLAYOUT)",                                             // 175
    "Dasher - Start or stop input function (eDASHERSTARTORSTOPINPUT)",                        // 176
    "Dwell- Switch between Dwell and click mode(eCONFIGDWELLONOFF)",                          // 177
    "Set ContryType(click, Dwell, AutoScan (eCONTROLTYPE) ",                                  // 178
    "Bar feedback increase or decrease (eBARACTION)",                                         // 179
    "Set if accumulate the dwell time (eACCUMULATEDWELL)",                                    // 180
    "Set the window size (eCONFIGSIZE)",                                                      // 181
    "Web scan, Jump to next n'th link (eWWWSCANJUMP)",                                        // 182
    "Exit lumivox (eEXIT)",                                                                   // 183
    "Config word suggestion number (eCONFIGWORDSUGGESTIONNUM)",                               // 184
    "Lock or turn on the keyboard (eLOCKKEYBOARD)",                                           // 185
    "Change output device (sound) (eOUTPUTDEVICE)",                                           // 186
    "Initial Chinese input (eINITCHINESE)",                                                   // 187
    "Delete for chinese input (eDELETECHINESE)",                                              // 188
    "Show 6 predict Chinese (eSHOW6PREDICTCHINESE)",                                          // 189
    "Remove music from musiclist (eMUSICMODIFYLISTREMOVE)",                                   // 190
    "Load draft emails List (eLOADDRAFTMAIL)",                                                // 191
    "Prepare to edit draft email (ePREPARESELECTEDDRAFT)",                                    // 192
    "In scan model, pause after click (eCLICKPAUSE)",                                         // 193
    "User define the min font size of btton (eSETMINFONTSIZE)",                               // 194
    "Show or hide cursor (eSHOWCURSOR)",                                                      // 195
    "Input accent character (eINPUTACCENT)",                                                  // 196
    "Undo last operation (eOPERATIONUNDO)",                                                   // 197
    "Get work list (eGETWORKLIST)",                                                           // 198
    "Get next work list (eGETNEXTWORKLIST)",                                                  // 199
    "Get author list (eGETAUTHORLIST)",                                                       // 200
    "Get previous work list (eGETPREVIOUSWORKLIST)",                                          // 201
    "Get (open) work (eGETWORK)",                                                             // 202
    "Set page content (eSETPAGECONTENT)",                                                     // 203
    "BookMark a work, page (eBOOKMARK)",                                                      // 204
    "Get authors by period ( eGETPERIOD)",                                                    // 205
    "Go to author's portal (eGOTOAUTHORPORT)",                                                // 206
    "Delete bookmark (eDELETEBOOKMARK)",                                                      // 207
    "Get period list (eGETPERIODLIST)",                                                       // 208
    "Start experiment to get user data ( eSTARTGETUSERDATA)",                                 // 209
    "Show EURO (eEURO)",                                                                      // 210
    "Connect to the Soap server (eCONNECTLIBRARY)",                                           // 211
    "Get previous author list (eGETPREVIOUSAUTHORLIST)",                                      // 212
    "Get next author list (eGETNEXTAUTHORLIST)",                                              // 213
    "Get author by work Id (eGETAUTHORBYWORKID)",                                             // 214
    "Show the selected author (eSHOWSELECTEDAUTHOR)",                                         // 215
    "Get period portrait (eGETPERIODPORTRAIT)",                                               // 216
    "Show bookmark list (eSHOWBOOKMARKLIST)",                                                 // 217
    "Load the selected bookmark (eLOADBOOKMARK)",                                             // 218
    "Get next page of the work (eGETNEXTPAGE)",                                               // 219
    "Get previous page of the work (eGETPREVIOUSPAGE)",                                       // 220
    "This event ONLY for Kez to make test (eKEZTEST)",                                        // 221
    "(Library)Go back to the current list (eGOTOCURRENTLIST)",                                // 222
    "Switch between chinese and english input mode (eINPUTCHINESEORENGLISH)",                 // 223
};

// The event box's own wording of the last event.
constexpr const char* lastEventBoxItem =
    "Switch between Chinese and English mode (eINPUTCHINESEORENGLISH)";

// The fields a type uses, one bit each.
enum Field : unsigned {
  // Each bit stands for one input and its label. A new field needs a bit here, a place in fieldsOf
  // and an enable call in applyFieldStates. The caption bit is set for every type but the four
  // "most likely" ones.
  fCaption = 1u << 0,
  // The box behind this bit changes its meaning with the type: usually the state to go to, but for
  // the types that start an input it is the state in which the input takes place.
  fNextState = 1u << 1,
  fFail = 1u << 2,
  // This number also depends on the type: it is the return state after OK for the types that start
  // an input, and the trailing space switch for bWORD.
  fIntParameter = 1u << 3,
  fParameter = 1u << 4,
  // Set only for the four "most likely" types, where the number says which suggestion the button
  // stands for.
  fIdx = 1u << 5,
  fAccent = 1u << 6,
  // Unlike the other bits, this one shows or hides its box instead of enabling or greying it.
  fEventBox = 1u << 7,
  // Set only for bSTARTADDFROMADDRESSBOOK, the one type that has to know which destination list
  // receives the addresses.
  fAddressList = 1u << 8,
  fCaptionGenerator = 1u << 9,
};

// Maps a button type to the fields the user may edit. It steers the display only: GetButton reads
// the controls whether they are enabled or not, so a value in a greyed field is still stored with
// the button.
unsigned fieldsOf(int Type)
{
  switch (Type) {
  case bMLC:
  case bMLW:
  case bT9MLW:
  case bT9ANDNORMALMLW:
    // No caption bit here: these buttons are described by the rank of a suggestion and not by a
    // fixed text.
    return fNextState | fIntParameter | fIdx;
  case bCHAR:
  case bJAPCHAR:
    return fCaption | fNextState | fParameter;
  case bWORD:
    // Differs from the two letter types above by the integer parameter, which applyFieldStates
    // labels as the choice between a trailing space (0) and none (1).
    return fCaption | fNextState | fIntParameter | fParameter;
  case bSPACE:
  case bBACKSPACE:
  case bNEWLINE:
    return fCaption | fNextState | fFail;
  case bSTATECHANGE:
    // The caption generator is open only to this type and to bEVENT.
    return fCaption | fNextState | fIntParameter | fCaptionGenerator;
  case bJAPACCENT:
    return fCaption | fNextState | fAccent;
  case bDEAD:
    return fCaption;
  case bEVENT:
    return fCaption | fNextState | fFail | fIntParameter | fParameter | fEventBox |
           fCaptionGenerator;
  case bSTARTINPUTSTRING:
  case bSTARTINPUTTEXT:
    // The same fields as for an address book start, less the destination list. All three starting
    // types need two return states, one after OK and one after Cancel, besides the state they
    // enter.
    return fCaption | fNextState | fFail | fIntParameter | fParameter | fEventBox;
  case bSTARTADDFROMADDRESSBOOK:
    return fCaption | fNextState | fFail | fIntParameter | fParameter | fEventBox | fAddressList;
  case bCHINESE:
    return fCaption | fNextState | fIntParameter | fAccent;
  default: // the ends of inputs
    return fCaption;
  }
}

// Finds the function box row for a button. An event button gets a row of its own for each event,
// so event 4 (eNONE) is row 22 + 4 = 26. ButtonTypeAsInt goes the other way for the type, and
// GetButton takes the event back out of the row.
int functionItemOf(const Tqwbutton& Button)
{
  int Type = Button.Buttontype;
  if (Type == bEVENT)
    return TEditButtonForm::firstEventItem + Button.Event;
  // bEVENT has no row of its own, so the types above it move up by one: type bEVENT + 1 stands in
  // row bEVENT.
  return Type < bEVENT ? Type : Type - 1;
}

using lumivox::makeControl;
using lumivox::makeLabel;

// The text of a number field without the blanks a mask shows in empty places.
bool readNumber(const AnsiString& Text, int& Value)
{
  // Trim takes blanks off the ends, so a dwell field holding "50 " reads as 50. An empty field is
  // no number and gives false.
  return TryStrToInt(Trim(Text), Value);
}

} // namespace

// Creates the controls, then brings them into the state of a dead button, so the form is
// consistent before any button is loaded. The layout is fixed: text and number fields on the left,
// choices, colours and dwell time on the right.
TEditButtonForm::TEditButtonForm(TComponent* AOwner) : TForm(AOwner)
{
  Name = "EditButtonForm";
  SetCaption("Edit button");
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  SetBounds(0, 0, 870, 580);
  SetClientWidth(860);
  SetClientHeight(545);

  StateLabel = makeLabel(this, "StateLabel", "State:", 12, 8);
  StateLabel->SetWidth(130);
  ButtonLabel = makeLabel(this, "ButtonLabel", "Button", 150, 8);
  ButtonLabel->SetWidth(130);

  Label7 = makeLabel(this, "Label7", "Caption/title", 12, 32);
  Caption = makeControl<TTntMemo>(this, "Caption", 12, 48, 340, 60);
  Label7->FocusControl = Caption;

  Label5 = makeLabel(this, "Label5", "Button function", 12, 116);
  ButtonFunctionBox = makeControl<TComboBox>(this, "ButtonFunctionBox", 12, 132, 340, 24);
  // The user can only pick a listed row and not type one, so the row number alone carries the
  // choice.
  ButtonFunctionBox->Style = csDropDownList;
  ButtonFunctionBox->DropDownCount = 20;
  // The type rows must come first and the event rows directly after them. functionItemOf,
  // ButtonTypeAsInt and GetButton all count on event E standing in row firstEventItem + E, so an
  // extra row in between would shift every event.
  for (const char* Text : typeItems)
    ButtonFunctionBox->Items()->Add(Text);
  for (const char* Text : eventItems)
    ButtonFunctionBox->Items()->Add(Text);
  // A type value can serve as a row number only below bEVENT, which is the case for row 9, "Dead
  // button". Some row has to be chosen here, because ButtonTypeAsInt asserts that there is one.
  ButtonFunctionBox->SetItemIndex(bDEAD); // a dead button until the first SetButton
  ButtonFunctionBox->OnChange = [this](TObject* S) { ButtonFunctionBoxChange(S); };
  Label5->FocusControl = ButtonFunctionBox;

  EventLabel = makeLabel(this, "EventLabel", "Event", 12, 164);
  EventBox = makeControl<TComboBox>(this, "EventBox", 12, 180, 340, 24);
  // Again a list without free typing. The box may still have no row chosen, and GetButton provides
  // for that.
  EventBox->Style = csDropDownList;
  EventBox->DropDownCount = 20;
  // Here the row is the event value itself, with no offset: eNONE is row 4 in this box but row 26
  // in the function box. Only the wording of the last row differs from the shared table.
  for (int E = 0; E < lumivox::eventCount; ++E)
    EventBox->Items()->Add(E == lumivox::eventCount - 1 ? lastEventBoxItem : eventItems[E]);
  EventLabel->FocusControl = EventBox;

  // The captions of Label1, Label2, Label3 and EventLabel are set again by applyFieldStates for
  // each type. Its default branch repeats the texts given here, so a change of wording has to be
  // made in both places.
  Label1 = makeLabel(this, "Label1", "State after success/destination state", 12, 212);
  NextState = makeControl<TEdit>(this, "NextState", 12, 228, 80, 22);
  Label1->FocusControl = NextState;

  Label2 = makeLabel(this, "Label2", "State after failure/return state after input", 12, 256);
  NextStateOnEventFail = makeControl<TEdit>(this, "NextStateOnEventFail", 12, 272, 80, 22);
  Label2->FocusControl = NextStateOnEventFail;

  Label3 = makeLabel(this, "Label3", "Integer parameter", 12, 300);
  IntParameter = makeControl<TEdit>(this, "IntParameter", 12, 316, 80, 22);
  Label3->FocusControl = IntParameter;

  Label4 = makeLabel(this, "Label4", "String parameter/caption for input string", 12, 344);
  // Second line of the text begun in Label4; the two together describe the Parameter box below
  // them.
  Label6 = makeLabel(this, "Label6", "/text and add from address book", 12, 358);
  Parameter = makeControl<TTntEdit>(this, "Parameter", 12, 376, 340, 22);
  Label4->FocusControl = Parameter;

  Label9 = makeLabel(this, "Label9", "Most likely character/word/T9-word number", 12, 404);
  idx = makeControl<TEdit>(this, "idx", 12, 420, 80, 22);
  Label9->FocusControl = idx;

  // The order of the two rows is fixed by the code that uses them: row 0 is jaBALL and row 1 is
  // jaDOUBLESTROKE, both when a button is loaded and when it is read back.
  Accent = makeControl<TTntRadioGroup>(this, "Accent", 380, 8, 180, 64);
  Accent->SetCaption(u"Japanese accent");
  // The marks themselves, with their names: handakuten (the ball) and
  // dakuten (the double stroke).
  Accent->Items()->Add(u"\u309C(\u534A\u6FC1\u70B9)");
  Accent->Items()->Add(u"\u309B(\u6FC1\u70B9)");

  Label10 = makeLabel(this, "Label10", "Destination list", 380, 80);
  AddressList = makeControl<TListBox>(this, "AddressList", 380, 96, 180, 70);
  // The rows follow the values of Taddresslist, since SetButton uses the value as a row and
  // GetButton casts the row back. A new list belongs at the place its value gives it.
  for (const char* Text : {"alNONE", "alRECIPIENTS", "alCC", "alBCC"})
    AddressList->Items()->Add(Text);
  Label10->FocusControl = AddressList;

  Label12 = makeLabel(this, "Label12", "Caption generator", 380, 172);
  CaptionGenerator = makeControl<TListBox>(this, "CaptionGenerator", 380, 188, 466, 110);
  // The same rule holds here: the row is the Tcaptiongenerator value, so these texts must keep the
  // order of that type.
  for (const char* Text :
       {"No manipulation of caption (cgNONE)",
        "Caption is transformed to capital letters (cgALLCAPS)", "cgNOCAPS",
        "Button shows most likely words (cgMLW)",
        "Current filename is added to caption (cgADDFILENAME)",
        "Current date is added to caption (cgADDDATE)", "Recently opened file (cgRECENTFILE)"})
    CaptionGenerator->Items()->Add(Text);
  Label12->FocusControl = CaptionGenerator;

  CheckBox1 = makeControl<TCheckBox>(this, "CheckBox1", 380, 306, 220, 20);
  CheckBox1->SetCaption("Override form colors");
  CheckBox1->OnClick = [this](TObject* S) { CheckBox1Click(S); };

  const char* const shapeNames[5] = {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5"};
  // Each swatch is centred over its colour button. The buttons are 90 wide and 94 apart, and (90 -
  // 24) / 2 gives the 33: swatch 2 starts at 380 + 188 + 33 = 601, above Button9, which runs from
  // 568 to 658.
  for (int I = 0; I < 5; ++I) {
    Shapes[std::size_t(I)] =
        makeControl<TShape>(this, shapeNames[I], 380 + I * 94 + 33, 330, 24, 24);
  }
  // The named members point to the same five controls as the array. Loops use the array and
  // GetButton uses the names, so the order must stay font, button, highlight, bar, border.
  Shape1 = Shapes[0];
  Shape2 = Shapes[1];
  Shape3 = Shapes[2];
  Shape4 = Shapes[3];
  Shape5 = Shapes[4];

  Button7 = makeControl<TButton>(this, "Button7", 380, 358, 90, 25);
  Button7->SetCaption("Font color");
  Button7->OnClick = [this](TObject* S) { Button7Click(S); };
  Button8 = makeControl<TButton>(this, "Button8", 474, 358, 90, 25);
  Button8->SetCaption("Button color");
  Button8->OnClick = [this](TObject* S) { Button8Click(S); };
  Button9 = makeControl<TButton>(this, "Button9", 568, 358, 90, 25);
  Button9->SetCaption("Highlight color");
  Button9->OnClick = [this](TObject* S) { Button9Click(S); };
  Button10 = makeControl<TButton>(this, "Button10", 662, 358, 90, 25);
  Button10->SetCaption("Bar color");
  Button10->OnClick = [this](TObject* S) { Button10Click(S); };
  Button11 = makeControl<TButton>(this, "Button11", 756, 358, 90, 25);
  Button11->SetCaption("Border col.");
  Button11->OnClick = [this](TObject* S) { Button11Click(S); };

  Button3 = makeControl<TButton>(this, "Button3", 380, 388, 140, 25);
  Button3->SetCaption("Copy colors from...");
  Button3->OnClick = [this](TObject* S) { Button3Click(S); };

  CheckBox2 = makeControl<TCheckBox>(this, "CheckBox2", 380, 420, 220, 20);
  CheckBox2->SetCaption("Override form dwelltime");
  CheckBox2->OnClick = [this](TObject* S) { CheckBox2Click(S); };

  Label20 = makeLabel(this, "Label20", "Dwell time (% of base)", 380, 446);
  Label20->SetWidth(170);
  DwellFactor = makeControl<TMaskEdit>(this, "DwellFactor", 560, 442, 50, 22);
  // The mask wants one digit and allows two more, so a typed factor lies between 0 and 999 and
  // cannot have a sign. Places left empty come back as blanks, which readNumber strips.
  DwellFactor->SetEditMask("099;1;_");
  DwellFactor->SetMaxLength(3);
  // 100 percent means the base time unchanged, and it is also the value that stands for "no
  // override" in this form.
  DwellFactor->SetText("100");
  Label20->FocusControl = DwellFactor;

  Button1 = makeControl<TButton>(this, "Button1", 12, 500, 160, 30);
  Button1->SetCaption("Done (OK)");
  // Enter acts as this button, so it passes through the same number check as a click.
  Button1->Default = true;
  Button1->OnClick = [this](TObject* S) { Button1Click(S); };
  Button2 = makeControl<TButton>(this, "Button2", 190, 500, 180, 30);
  Button2->SetCaption("Undo (reverse changes)");
  // Escape acts as this button and closes the dialog without a check.
  Button2->Cancel = true;
  Button2->OnClick = [this](TObject* S) { Button2Click(S); };

  // One dialog serves all five swatches; pickSwatchColor loads it with the colour in question
  // before each use.
  ColorDialog1 = new TColorDialog(this);
  ColorDialog1->Name = "ColorDialog1";

  // This has to wait until all controls exist, because it touches nearly every one of them. The
  // type is the one whose row was chosen for the function box above.
  applyFieldStates(bDEAD);
  // The two handlers are called by hand to carry the state of the check boxes over to the controls
  // that depend on them. They ignore the sender.
  CheckBox1Click(CheckBox1);
  CheckBox2Click(CheckBox2);
  Loaded();
}

TEditButtonForm::~TEditButtonForm()
{
  // The global is cleared only if it points to this form, so destroying a second instance leaves
  // the pointer to the first one alone.
  if (EditButtonForm == this)
    EditButtonForm = nullptr;
}

// True for the types that start an input and fire an event when it ends. For these the event is
// chosen in the event box. It is false for bEVENT, whose event is already named by the function
// box row.
bool TEditButtonForm::UsesEventBox(int Type)
{
  return Type == bSTARTINPUTSTRING || Type == bSTARTADDFROMADDRESSBOOK || Type == bSTARTINPUTTEXT;
}

// Turns the function box row back into a button type. All event rows give the same answer, bEVENT,
// so a caller that needs the event itself must look at the row as well.
int TEditButtonForm::ButtonTypeAsInt() const
{
  int Item = ButtonFunctionBox->ItemIndex();
  // With no row chosen the index is -1, which the next test would hand on as if it were a type.
  LUMIVOX_ASSERT(Item >= 0 && Item < functionItemCount);
  if (Item < bEVENT)
    return Item;
  // Undoes the shift made in functionItemOf: row bEVENT holds the type bEVENT + 1, and so on up to
  // the last type row, 21.
  if (Item < firstEventItem)
    return Item + 1;
  return bEVENT;
}

// Fills the controls from a button. The values go in first, then the function row, and only then
// the enabling and labelling, which depend on that row and on the check boxes. The button is
// passed by value, so nothing typed later reaches the caller's object before GetButton.
void TEditButtonForm::SetButton(Tqwbutton Button)
{
  Caption->SetText(Button.Caption);
  NextState->SetText(IntToStr(Button.NextState));
  NextStateOnEventFail->SetText(IntToStr(Button.NextStateOnEventFail));
  idx->SetText(IntToStr(Button.idx));
  // The accent value is used directly as the row, so it has to agree with the row numbers that
  // GetButton translates back.
  if (Button.Accent == jaBALL || Button.Accent == jaDOUBLESTROKE)
    Accent->SetItemIndex(Button.Accent);
  // For other types Button.Event is no choice of this box: an event button shows it as its
  // function row, and the remaining types have none.
  if (UsesEventBox(Button.Buttontype))
    EventBox->SetItemIndex(Button.Event);
  // The row depends on type and event together; a button with type bEVENT and event 1 (ePRINT)
  // selects row 23.
  ButtonFunctionBox->SetItemIndex(functionItemOf(Button));
  AddressList->SetItemIndex(Button.AddressList);
  Parameter->SetText(Button.Parameter);
  IntParameter->SetText(IntToStr(Button.Intparameter));
  CaptionGenerator->SetItemIndex(Button.CaptionGenerator);
  CheckBox1->SetChecked(Button.OverrideStateColors);
  const Tcolorscheme& C = Button.ColorScheme;
  const TColor Colors[5] = {C.Fontcolor, C.Buttoncolor, C.Highlightcolor, C.Barcolor,
                            C.Bordercolor};
  for (int I = 0; I < 5; ++I)
    Shapes[std::size_t(I)]->changeBrush([&](TBrush& B) { B.Color = Colors[I]; });
  // The factor goes in before the check box is worked out from it. A button keeps no separate flag
  // for the override: 150 ticks the box, and 100 clears it.
  DwellFactor->SetText(IntToStr(Button.DwellFactor));
  CheckBox2->SetChecked(Button.DwellFactor != 100);

  // Called directly, so the fields match the new function row whether or not setting a row from
  // code raises the change event.
  applyFieldStates(ButtonTypeAsInt());
  CheckBox1Click(CheckBox1);
  // With the box clear this writes "100" into the field, which loses nothing, since the box is
  // clear only when the factor is 100.
  CheckBox2Click(CheckBox2);
  // These lines must follow applyFieldStates, which sets the same visibility from the bits of the
  // type. After loading, the event box shows only for the three types that take their event from
  // it.
  bool ShowEvents = UsesEventBox(Button.Buttontype);
  EventBox->SetVisible(ShowEvents);
  EventLabel->SetVisible(ShowEvents);
}

// Tries the five number fields and returns a message for the first that does not read, or an empty
// string if all do. Button1Click and GetButton share it, so both apply the same rule. Greyed
// fields are checked too, because GetButton stores them as well.
AnsiString TEditButtonForm::numberProblem() const
{
  // Pairs a field with the label that names it. The base class pointer lets plain and masked edits
  // stand in one table.
  struct NumberField {
    const TCustomEdit* edit;
    const TLabel* label;
  };
  // The order decides which field is reported when several are wrong. A new number field has to be
  // added here too, or GetButton would ignore a failed reading of it.
  const NumberField Fields[] = {{NextState, Label1},
                                {NextStateOnEventFail, Label2},
                                {idx, Label9},
                                {IntParameter, Label3},
                                {DwellFactor, Label20}};
  for (const NumberField& F : Fields) {
    int Value = 0;
    // The name comes from the label as it reads at the moment. For a string input button with "x"
    // in the first field the message is "Input string state: 'x' is not a valid integer value".
    if (!readNumber(F.edit->Text(), Value))
      return lumivox::stripAccel(F.label->Caption()) + ": '" + Trim(F.edit->Text()) +
             "' is not a valid integer value";
  }
  return AnsiString();
}

// Writes the controls back into a button, all or nothing. It throws EConvertError if a number does
// not read; a caller that comes here after OK has already passed the same check in Button1Click.
void TEditButtonForm::GetButton(Tqwbutton& Button)
{
  // Every number is read before anything is written, so a wrong one leaves
  // the button whole.
  AnsiString Problem = numberProblem();
  if (!Problem.empty())
    throw EConvertError(Problem);
  // Work starts from a copy of the caller's button, so whatever the form does not show, and any
  // choice box without a valid row, keeps its old value.
  Tqwbutton B = Button;
  B.Caption = Caption->Text();
  // The result can be ignored here and in the readings below, because numberProblem has just read
  // the same texts.
  readNumber(NextState->Text(), B.NextState);
  readNumber(NextStateOnEventFail->Text(), B.NextStateOnEventFail);
  readNumber(idx->Text(), B.idx);
  // With neither row chosen the accent of the copy stays as it was.
  if (Accent->ItemIndex() == 0)
    B.Accent = jaBALL;
  else if (Accent->ItemIndex() == 1)
    B.Accent = jaDOUBLESTROKE;
  // Type and row are both needed: the type tells where the event comes from, and the row tells
  // which event it is when the type is bEVENT.
  int Type = ButtonTypeAsInt();
  int Item = ButtonFunctionBox->ItemIndex();
  if (UsesEventBox(Type)) {
    // No event chosen yet (the box was never set for such a type): eNONE,
    // the event that does nothing.
    int E = EventBox->ItemIndex();
    B.Event = (E >= 0 && E < lumivox::eventCount) ? static_cast<Tevent>(E) : eNONE;
  } else if (Item >= firstEventItem) {
    // The reverse of functionItemOf: row 26 gives 26 - 22 = 4, which is eNONE.
    B.Event = static_cast<Tevent>(Item - firstEventItem);
  } else {
    // Types without an event get eINVALID, so an event from the button's former type does not
    // linger in the layout.
    B.Event = eINVALID;
  }
  int List = AddressList->ItemIndex();
  // Row -1 means no choice. The bounds are tested before the cast, so only real values of the type
  // get into the button.
  if (List >= 0 && List < lumivox::addressListCount)
    B.AddressList = static_cast<Taddresslist>(List);
  B.Parameter = Parameter->Text();
  readNumber(IntParameter->Text(), B.Intparameter);
  B.Buttontype = static_cast<Tbuttontype>(Type);
  int Generator = CaptionGenerator->ItemIndex();
  if (Generator >= 0 && Generator < lumivox::captionGeneratorCount)
    B.CaptionGenerator = static_cast<Tcaptiongenerator>(Generator);
  // The flag and the colours are stored independently: the five colours are written even when the
  // override is off, so they are there again if it is switched on later.
  B.OverrideStateColors = CheckBox1->Checked();
  B.ColorScheme.Fontcolor = Shape1->Brush().Color;
  B.ColorScheme.Buttoncolor = Shape2->Brush().Color;
  B.ColorScheme.Highlightcolor = Shape3->Brush().Color;
  B.ColorScheme.Barcolor = Shape4->Brush().Color;
  B.ColorScheme.Bordercolor = Shape5->Brush().Color;
  // No flag goes with the factor; CheckBox2Click has already put 100 into the field if the
  // override is off.
  readNumber(DwellFactor->Text(), B.DwellFactor);
  // The only write to the caller's button, made after everything that can fail.
  Button = B;
}

// Adapts the form to a button type: it enables or greys the fields, shows or hides the event box
// and rewrites the labels. It leaves the contents alone, so switching the function back and forth
// loses nothing that was typed.
void TEditButtonForm::applyFieldStates(int Type)
{
  unsigned F = fieldsOf(Type);
  // Field and label change together, so a greyed field never has an active label beside it. The
  // bits are those of the type looked up just above.
  auto enable = [&](TControl* Field, TControl* Label, unsigned Bit) {
    bool On = (F & Bit) != 0;
    Field->SetEnabled(On);
    if (Label)
      Label->SetEnabled(On);
  };
  enable(Caption, Label7, fCaption);
  enable(NextState, Label1, fNextState);
  enable(NextStateOnEventFail, Label2, fFail);
  enable(IntParameter, Label3, fIntParameter);
  enable(Parameter, Label4, fParameter);
  enable(idx, Label9, fIdx);
  // The radio group carries its own caption and therefore has no label to pass.
  enable(Accent, nullptr, fAccent);
  enable(AddressList, Label10, fAddressList);
  enable(CaptionGenerator, Label12, fCaptionGenerator);
  bool Events = (F & fEventBox) != 0;
  EventBox->SetVisible(Events);
  EventLabel->SetVisible(Events);

  // The same boxes serve different purposes, so their labels must follow the type. This matters
  // for error messages too, as numberProblem names a field by its label.
  switch (Type) {
  case bSTARTINPUTSTRING:
    Label1->SetCaption("Input string state");
    Label2->SetCaption("Return state after Cancel input (usually this state)");
    // The first state box is taken by the state to enter, so the return state after OK is kept in
    // the integer parameter. The other two starting types do the same.
    Label3->SetCaption("Return state after OK input (usually this state)");
    EventLabel->SetCaption("Event after input");
    break;
  case bSTARTINPUTTEXT:
    Label1->SetCaption("Input text state");
    Label2->SetCaption("Return state after Cancel input (usually this state)");
    Label3->SetCaption("Return state after OK input (usually this state)");
    EventLabel->SetCaption("Event after input");
    break;
  case bSTARTADDFROMADDRESSBOOK:
    Label1->SetCaption("Addressbook state");
    Label2->SetCaption("Return state after Cancel add (usually this state)");
    Label3->SetCaption("Return state after OK add (usually this state)");
    // An address book start uses the event box like the two input types; only the wording differs.
    EventLabel->SetCaption("Event after add (usually eNONE)");
    break;
  default:
    // The usual texts must be set again each time, because the captions of a starting type would
    // otherwise stay on the labels after the user picks another function.
    Label1->SetCaption("State after success/destination state");
    Label2->SetCaption("State after failure/return state after input");
    // For a word button the integer is a switch and not a free number: 0 adds a space after the
    // word and 1 leaves it out.
    Label3->SetCaption(Type == bWORD ? "Add space (0) or no trailing space (1)"
                                     : "Integer parameter");
    EventLabel->SetCaption("Event");
    break;
  }
}

// Runs when the user picks another function. Only the display changes; the new type reaches a
// button when GetButton reads the row.
void TEditButtonForm::ButtonFunctionBoxChange(TObject*)
{
  applyFieldStates(ButtonTypeAsInt());
}

// Ties the colour controls to the override box. The swatches are hidden but keep their colours, so
// clearing and ticking the box again brings the same ones back, and GetButton reads them in either
// case.
void TEditButtonForm::CheckBox1Click(TObject*)
{
  bool On = CheckBox1->Checked();
  for (TButton* B : {Button3, Button7, Button8, Button9, Button10, Button11})
    B->SetEnabled(On);
  for (TShape* S : Shapes)
    S->SetVisible(On);
}

// Clearing the box does more than grey the field: it puts back 100, the value that SetButton takes
// to mean no override. A factor typed before is lost, so ticking the box again starts from 100.
void TEditButtonForm::CheckBox2Click(TObject*)
{
  bool On = CheckBox2->Checked();
  Label20->SetEnabled(On);
  DwellFactor->SetEnabled(On);
  if (!On)
    DwellFactor->SetText("100");
}

// Lets the user change one swatch, numbered 0 to 4 in the order of Shapes. The new colour lives
// only in the swatch until GetButton picks it up.
void TEditButtonForm::pickSwatchColor(int Swatch)
{
  TShape* S = Shapes[std::size_t(Swatch)];
  // Setting the present colour first does two jobs: the dialog opens on it, and after Cancel the
  // last line simply writes the same colour back. That is why the result of Execute needs no test.
  ColorDialog1->Color = S->Brush().Color;
  ColorDialog1->Execute(); // after Cancel the colour is the one given
  S->changeBrush([&](TBrush& B) { B.Color = ColorDialog1->Color; });
}

// The five handlers differ only in the index they pass, which must match the swatch above the
// button: font 0, button 1, highlight 2, bar 3, border 4.
void TEditButtonForm::Button7Click(TObject*)
{
  pickSwatchColor(0);
}
void TEditButtonForm::Button8Click(TObject*)
{
  pickSwatchColor(1);
}
void TEditButtonForm::Button9Click(TObject*)
{
  pickSwatchColor(2);
}
void TEditButtonForm::Button10Click(TObject*)
{
  pickSwatchColor(3);
}
void TEditButtonForm::Button11Click(TObject*)
{
  pickSwatchColor(4);
}

// Takes over all five colours from another state or button. The copy dialog is modal, so its
// choice is final when ShowModal returns, and any result but mrOk leaves the swatches as they
// were.
void TEditButtonForm::Button3Click(TObject*)
{
  if (!CopyColorForm || CopyColorForm->ShowModal() != mrOk)
    return;
  // Both arrays run font, button, highlight, bar, border, which is what makes the copy by index
  // right. The override box needs no change, since this button is enabled only while that box is
  // ticked.
  for (int I = 0; I < 5; ++I)
    Shapes[std::size_t(I)]->changeBrush(
        [&](TBrush& B) { B.Color = CopyColorForm->Colors[std::size_t(I)]; });
}

void TEditButtonForm::Button1Click(TObject*)
{
  // A number that does not read would make the caller's GetButton fail after
  // the dialog has gone; say which field it is and let the user mend it.
  AnsiString Problem = numberProblem();
  // The first wrong field is named, and the user meets a second one only on the next attempt.
  if (!Problem.empty()) {
    MessageBoxA(Problem, "Edit button", MB_OK | MB_ICONERROR);
    // ModalResult is not set on this path, so the dialog stays open with all entries in place.
    return;
  }
  // From here on the caller may call GetButton, whose own check will find the same valid texts.
  ModalResult = mrOk;
}

// There is nothing to restore: the edits exist only in the controls, and the caller's button
// changes only if GetButton is called. The next SetButton loads the form afresh.
void TEditButtonForm::Button2Click(TObject*)
{
  ModalResult = mrCancel;
}
