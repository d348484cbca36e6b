#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>

// The layout vocabulary both programs compile in. The numbers are fixed: the
// event dispatcher numbers its cases by Tevent, presses are handled by
// Tbuttontype, and the editor's lists show the values in this order. The
// layout file stores the names only.

// What a bEVENT button runs.
enum Tevent : std::uint8_t {
  eINVALID, ePRINT, eSAVE, eLOAD,  // 0
  eNONE, eCHECKTEXTCHANGEDBEFORESAVE, eCHECKTEXTCHANGEDBEFORELOAD, eSHOUTTHIS,  // 4
  eSETVOLUME, eSAVEBYGENERATEDFILENAME, eSAVEBYTHISFILENAME, eSORTFILELISTNAMEZTOA,  // 8
  eSORTFILELISTNAMEATOZ, eSORTFILELISTDATEOLDESTFIRST, eSORTFILELISTDATENEWESTFIRST, eSORTMAILLISTFROMATOZ,  // 12
  eSORTMAILLISTFROMZTOA, eSORTMAILLISTDATEOLDESTFIRST, eSORTMAILLISTDATENEWESTFIRST, eSORTMAILLISTSUBJECTATOZ,  // 16
  eSORTMAILLISTSUBJECTZTOA, eLOADSELECTEDTEXT, eGETEMAILHEADERS, eSETFILENAMEFROMINPUTANDSAVE,  // 20
  eDELETESELECTEDMAIL, eSHOWSELECTEDMAIL, ePAGEDOWNPREVIEWPANE, ePAGEUPPREVIEWPANE,  // 24
  ePREPAREFORWARDSELECTED, eSENDOUTGOINGMAIL, eCHANGEMAILSUBJECT, eCLEAROUTGOINGMAIL,  // 28
  eADDMAILADDRESSTODESTLIST, eADDSELECTEDFROMADDRESSBOOK, ePREVITEMCURRENTLIST, eNEXTITEMCURRENTLIST,  // 32
  ePAGEUPCURRENTLIST, ePAGEDOWNCURRENTLIST, eTOPCURRENTLIST, eBOTTOMCURRENTLIST,  // 36
  ePREPAREREPLYSELECTEDMAIL, ePREPAREREPLYALLSELECTEDMAIL, eCHARFORWARD, eCHARBACK,  // 40
  eWORDFORWARD, eWORDBACK, eSENTENCEFORWARD, eSENTENCEBACK,  // 44
  ePARAFORWARD, ePARABACK, eSTARTOFTEXT, eENDOFTEXT,  // 48
  eLINEUP, eLINEDOWN, eCLOSEPROGRAM, eFETCHMAILS,  // 52
  eTOGGLESHIFT, eSAYWORD, eSAYSENTENCE, eSAYPARA,  // 56
  eSAYTEXT, eCHECKTEXTCHANGEDBEFORENEW, ePREPARESENDCURRENTTEXT, eLOADSENTMAIL,  // 60
  eENTERWORDFROMINPUTANDADD, eTOGGLEVOICEONOFF, eWWWTOURL, eWWWTOURLININPUT,  // 64
  eWWWBACK, eWWWFORWARD, eWWWSCANLINKSUP, eWWWSCANLINKSDOWN,  // 68
  eWWWSCANLINKSSTOP, eWWWSCANLINKSFASTER, eWWWSCANLINKSSLOWER, eWWWSTOPLOADING,  // 72
  eWWWFOLLOWLINK, eDELWORD, eDELSENTENCE, eDELPARAGRAPH,  // 76
  eCONFIGDWELL, eCONFIGSUGGESTIONSONWORDBUTTON, eCONFIGREADWHEN, eCONFIGSAVEUSERLANGUAGE,  // 80
  eJAPENDOFSENTENCE, ePAGEUP, ePAGEDOWN, eIMEINPUTSTART,  // 84
  eIMEINPUTEND, eIMECONVSTART, eIMECONVEND, eIMECANDIDATESTART,  // 88
  eIMECANDIDATEEND, eIMECANDIDATELIST, eIMECANDIDATESELECT, eIMECLAUSEPREVIOUS,  // 92
  eIMECLAUSENEXT, eIMECLAUSESHORTEN, eIMECLAUSEEXPAND, eIMECURSORLEFT,  // 96
  eIMECURSORRIGHT, eIMECURSORUP, eIMECURSORDOWN, eIMESENDESC,  // 100
  eAPPLAUNCH, eAPPSAVEEXIT, eAPPMENUITEM, eAPPCONTROLSTART,  // 104
  eAPPCONTROLEND, eAPPCURSORUP, eAPPCURSORDOWN, eAPPCURSORLEFT,  // 108
  eAPPCURSORRIGHT, eAPPKEYENTER, eAPPKEYBACKSPACE, eAPPSENDTEXT,  // 112
  eAPPSHOWFILELIST, eAPPOPENSELECTEDFILE, eAPPOPENINPUTFILE, eUSERSENTENCE,  // 116
  eCONFIG, ePLAYSOUND, eSAYYES, eSAYNO,  // 120
  eLOADSELECTEDTEXTTOMAIL, eSTARTOFMAIL, eLOADFILELIST, eMUSICPLAY,  // 124
  eMUSICPAUSE, eMUSICSTOP, eMUSICNEXT, eMUSICPREVIOUS,  // 128
  eMUSICLOADLIST, eMUSICVOLUMEUP, eMUSICVOLUMEDOWN, eMUSICSHOWLIST,  // 132
  eMUSICMODIFYLIST, eEYECONTROLSTART, eEYECONTROLSTOP, ePDFSCALE,  // 136
  ePDFREADOUT, ePDFREADSTOP, ePDFGOTOBEGIN, ePDFGOTOEND,  // 140
  ePDFSEARCHFILE, eMUSICSEARCHBYTITLE, eMUSICSEARCHBYARTIST, eSORTMUSICARTISTATOZ,  // 144
  eSORTMUSICARTISTZTOA, eSORTMUSICTITLEATOZ, eSORTMUSICTITLEZTOA, eVIDEOPLAY,  // 148
  eVIDEOSTOP, eVIDEOPAUSE, eVIDEONEXT, eVIDEOPREVIOUS,  // 152
  eWWWADDLINK, eWWWDELETELINK, eWWWSWITCHSCAN, eWWWEDITLINK,  // 156
  eLAYOUTSCANMODE, eCONFIGSCANTIME, eEXPERIENCE, eMINIMIZE,  // 160
  eLOADDASHER, eDASHERTEXTTOLUMIVOX, eDASHERSLOWER, eDASHERFASTER,  // 164
  eDASHERINFOR, eDASHERCLEAR, eCONFIGSCROLLLEFT, eCONFIGSCROLLRIGHT,  // 168
  ePREDICTONOFF, eCONFIGFONTSIZE, eLOADLAYOUTLIST, eLOADSELECTEDLAYOUT,  // 172
  eDASHERSTARTORSTOPINPUT, eCONFIGDWELLONOFF, eCONTROLTYPE, eBARACTION,  // 176
  eACCUMULATEDWELL, eCONFIGSIZE, eWWWSCANJUMP, eEXIT,  // 180
  eCONFIGWORDSUGGESTIONNUM, eLOCKKEYBOARD, eOUTPUTDEVICE, eINITCHINESE,  // 184
  eDELETECHINESE, eSHOW6PREDICTCHINESE, eMUSICMODIFYLISTREMOVE, eLOADDRAFTMAIL,  // 188
  ePREPARESELECTEDDRAFT, eCLICKPAUSE, eSETMINFONTSIZE, eSHOWCURSOR,  // 192
  eINPUTACCENT, eOPERATIONUNDO, eGETWORKLIST, eGETNEXTWORKLIST,  // 196
  eGETAUTHORLIST, eGETPREVIOUSWORKLIST, eGETWORK, eSETPAGECONTENT,  // 200
  eBOOKMARK, eGETPERIOD, eGOTOAUTHORPORT, eDELETEBOOKMARK,  // 204
  eGETPERIODLIST, eSTARTGETUSERDATA, eEURO, eCONNECTLIBRARY,  // 208
  eGETPREVIOUSAUTHORLIST, eGETNEXTAUTHORLIST, eGETAUTHORBYWORKID, eSHOWSELECTEDAUTHOR,  // 212
  eGETPERIODPORTRAIT, eSHOWBOOKMARKLIST, eLOADBOOKMARK, eGETNEXTPAGE,  // 216
  eGETPREVIOUSPAGE, eKEZTEST, eGOTOCURRENTLIST, eINPUTCHINESEORENGLISH,  // 220
};

// What a press of the button does.
enum Tbuttontype : std::uint8_t {
  bMLC, bMLW, bCHAR, bWORD,  // 0
  bSPACE, bBACKSPACE, bSTATECHANGE, bJAPCHAR,  // 4
  bJAPACCENT, bDEAD, bEVENT, bENDINPUTSTRINGOK,  // 8
  bENDINPUTSTRINGCANCEL, bSTARTINPUTSTRING, bSTARTADDFROMADDRESSBOOK, bENDADDFROMADDRESSBOOK,  // 12
  bSTARTINPUTTEXT, bENDINPUTTEXTOK, bENDINPUTTEXTCANCEL, bNEWLINE,  // 16
  bT9MLW, bT9ANDNORMALMLW, bCHINESE,  // 20
};

// The working area a state shows beside its buttons.
enum Twindowstate : std::uint8_t {
  wsEDITOR, wsEDITOR2, wsCONFIG, wsINPUT,  // 0
  wsFILELIST, wsMAILLIST, wsSHOWMAIL, wsSHOWOUTGOINGMAIL,  // 4
  wsSHOWADDRESSBOOK, wsSHOWENTEREDADDRESSES, wsALLBUTTONS, wsPROBEDITOR,  // 8
  wsPROBINPUT, wsBROWSER, wsSHOWFILELISTWITHOUTDATA, wsPDFREADER,  // 12
  wsLISTEDITOR, wsMOVIE, wsMUSICLIST, wsMUSIC,  // 16
  wsWEBEDITOR, wsMINIMIZE, wsDASHER, wsCONFIGSCROLL,  // 20
  wsWEBBROWSER, wsWEBBROWSER1, wsCHINESE,  // 24
};

// The Japanese accent a bJAPACCENT button applies.
enum Taccent : std::uint8_t { jaBALL, jaDOUBLESTROKE };

// The mail destination list a button adds to.
enum Taddresslist : std::uint8_t { alNONE, alRECIPIENTS, alCC, alBCC };

// How the shown caption is made from the button's Caption.
enum Tcaptiongenerator : std::uint8_t {
  cgNONE, cgALLCAPS, cgNOCAPS, cgMLW, cgADDFILENAME, cgADDDATE, cgRECENTFILE
};

// Normal or experiment operation of a layout.
enum Tmode : std::uint8_t { mNORMAL, mEXPERIMENT };

// The keyboard kind of the word prediction.
enum Tpredictor : std::uint8_t { ptNORMAL, ptAMB6BUTTONS, ptAMB2BUTTONS };

// The layout's language; the names also pick the user-interface text table.
enum Tlayoutlanguage : std::uint8_t {
  Danish, English, Japanese, Italian, Chinese, German, ChineseNew, Belgium, Switzerland,
  Spain, Finnish, France, Iceland, Norwegian, Poland, Portugal, Swedish
};

namespace lumivox {

// How many values each enumeration has; values run from 0 without gaps.
constexpr int eventCount = 224;
constexpr int buttonTypeCount = 23;
constexpr int windowStateCount = 27;
constexpr int accentCount = 2;
constexpr int addressListCount = 4;
constexpr int captionGeneratorCount = 7;
constexpr int modeCount = 2;
constexpr int predictorCount = 3;
constexpr int languageCount = 17;

}  // namespace lumivox

// ---- Names --------------------------------------------------------------------
// Value to name. A value outside its enumeration is a fault of the caller:
// every stored value comes from a name or from a position in an editor list.
// These raise Exception for it (so a save fails instead of writing garbage),
// except LanguageToString, which answers "1" (read back as English).
WideString EventToString(Tevent Value);
WideString ButtonTypeToString(Tbuttontype Value);
WideString WindowStateToString(Twindowstate Value);
WideString AccentToString(Taccent Value);
WideString AddressListToString(Taddresslist Value);
WideString CaptionGeneratorToString(Tcaptiongenerator Value);
WideString ModeToString(Tmode Value);
WideString PredictorToString(Tpredictor Value);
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
void StringToButtonType(Tbuttontype& Target, const WideString& Name);
void StringToWindowState(Twindowstate& Target, const WideString& Name);
void StringToAccent(Taccent& Target, const WideString& Name);
void StringToAddressList(Taddresslist& Target, const WideString& Name);
void StringToCaptionGenerator(Tcaptiongenerator& Target, const WideString& Name);
Tmode StringToMode(const WideString& Name);
Tpredictor StringToPredictor(const WideString& Name);
Tlayoutlanguage StringToLanguage(const WideString& Name);
