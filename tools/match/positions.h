// Fixed positions of the match runner: middle games for the think-time figures, the two
// positions of long checking lines, and the openings the matches start from.
#pragma once

namespace match {

// Thirty middle games from engine games (a few random opening plies, then depth-5 play),
// taken between plies 26 and 44.
inline constexpr const char* kMiddleGames[] = {
    "2bakar2/9/2n1b1nR1/pr2p1pCp/2p6/6P2/P1P1P3P/4B4/1C7/1R1AKAB2 w",
    "r3kab2/4a2R1/2n1b1n1r/p1p1p3p/1C2c1p2/6B2/P1PN2P1P/6N2/9/RC1AKAB2 b",
    "1r2kabC1/4a4/4b4/p5p1p/2p6/4r4/P1c2p2P/1R3AN2/4A4/1RB1K1B2 b",
    "2bak4/4a4/1rn1b4/pCP1p4/8p/1R3N3/P3P3P/4C4/4A1n2/2BK1AB2 b",
    "rCba1kbr1/9/2R2an2/p1C3p1p/9/9/P1P1P1P1P/1R5c1/9/2BAKAB2 b",
    "2bakab2/9/6n2/p1rcnR2p/1C4p2/7r1/P5P1P/2N1B3C/4A4/3RKAB2 w",
    "1nbakab2/9/5r3/p1p1p3p/7R1/4r1P2/P1P5P/2N1C3B/4A4/1RBAK4 b",
    "2bak4/r1n1a4/5c2b/pR6p/2p6/6P2/P1PRc2rP/1CN1B3N/4A4/4KAB2 w",
    "3akab2/9/4P4/p5R2/1r7/9/P1P3PrP/4B2cB/4A4/3NKA1R1 b",
    "4ka3/4a4/2C1b4/p3p1p2/1r5np/1c4P2/P3c3P/4B4/4N4/1R1AKAB2 w",
    "4kab2/2C1a4/4b4/p1P5p/5np2/4R4/P5P1P/5n2N/4K4/2BA1AB2 b",
    "r2akab2/1R1n5/4bc3/p1p1p1C1r/8p/4P4/P1P2R3/6C2/9/2BAKAB2 w",
    "2baka1r1/1r3n1R1/4b1C2/1Cn3p1p/p3p4/2P6/4P1P1P/B3B4/5N3/1R1AKA3 w",
    "1nbakab2/9/4c1R1n/p1C1p1C1p/9/6r2/P3P3P/2p6/9/3AKA3 b",
    "1r2ka1r1/3na4/9/p3p4/2pP2b2/7CP/PcN2n3/4B4/1R4C2/3AKABR1 w",
    "2bakabr1/7C1/n6R1/pRp1p3p/9/2P6/P3r3P/4B4/9/2BAKA3 w",
    "2baka3/9/8b/p3p3p/1r4p2/9/P3c1P1P/1c2B4/4A4/1RBAK1N2 w",
    "C1Ra1kb2/4R4/9/p1p1p3n/1P7/6p2/2P1P3p/4B4/9/2BAKA3 b",
    "3akab2/r2n5/4bc3/p1p1p4/5Rp1p/P1P6/4P4/2N6/1C1RA1r2/2BAK1B2 w",
    "3aka2r/4r4/6n1b/p7p/3nR1P2/4C3P/P1p1P4/c1N1B4/4A4/4KABR1 b",
    "2bak1b2/2r1a4/9/p8/2c3pc1/2B1P2Rp/P5P2/2N5N/9/2BAKA3 w",
    "1nbakabn1/9/c8/6p1p/1P7/6P2/R7P/2N1B1r2/7C1/2BAKA3 b",
    "3akabr1/9/2R1c4/p3p1p1p/9/4r1PC1/P1P5P/N3B4/9/3AKABR1 b",
    "2bak1b2/4a4/3c5/p1p5p/6p2/4R4/P1P3P1P/N3B4/4A4/3AK1Br1 w",
    "2Rak1b2/1N7/9/p3p3p/2P3p2/9/P3P1c1P/9/3rA4/2B1KAB2 w",
    "2bak4/3Ra4/n3b1n2/p3p2rp/2p3p2/9/P1r3P1P/3NC4/4A2c1/2B1KABR1 b",
    "1r1ak1b2/4a4/nC1cb1n2/p3p1p2/2p5p/4r1C2/P1P5P/N2RB4/4A4/1R2KAB2 b",
    "1rb1kar2/4a4/4b1CR1/p3p1p1p/1c7/9/P2pP1P1P/4B4/9/1R1AKAB2 w",
    "2baka1r1/9/4b4/p1R3pcp/4P4/9/c1P3r1P/2C1B1N2/9/1N1AKABR1 w",
    "4kC2R/9/2n1b4/p3p4/2p6/4c4/2P5P/NrC4R1/9/2BAKAr2 b",
};

// Positions where one side can give check back and forth: Red in the first, Black in the
// second. Without repetition in the search their deep searches ran for minutes.
inline constexpr const char* kCheckingLines[] = {
    "2R2ab2/3ka4/9/p3C3p/9/2p6/P2rc3P/N1n1B4/4A4/4KAB2 w",
    "6R2/4rk1N1/3CC4/8p/3n5/4P4/8P/4B4/5r3/2BAK4 b",
};

// Openings: a first move of Red and a reply of Black, each played once with either engine as
// Red. Central cannon, screen horses, the elephant and the pawn openings.
inline constexpr const char* kOpenings[] = {
    "h3e3 h10g8", "h3e3 b10c8", "h3e3 h8e8",  "h3e3 c7c6",  "b3e3 h10g8", "h1g3 h10g8", "h1g3 c7c6",
    "b1c3 b10c8", "b1c3 g7g6",  "c1e3 h8e8",  "c1e3 b10c8", "g1e3 c7c6",  "c4c5 h8e8",  "c4c5 g7g6",
    "g4g5 c7c6",  "g4g5 b10c8", "h3g3 h10g8", "b3d3 b10c8", "h3f3 h8e8",  "b1a3 c7c6",
};

}  // namespace match
