FMD_Review { anchors.fill: parent; analysisMode: "GTN" }
