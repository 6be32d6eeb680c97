/*
 * Builds one JSON object of an archive's answer as text from an index alone, so the same index
 * gives the same bytes. Two numbers drive it: the index itself makes the instance unique, while
 * its remainder by 5000 ties instances to a shared patient, study and series.
 */
#pragma once

#include <QByteArray>

// One instance of the instance query's answer as an archive server lists it with "Expand" and
// "RequestedTags", indented as the server sends it: about a kilobyte, 5,000 patients and studies over
// the instances.
inline QByteArray findAnswerElement(int i)
{
    const QByteArray n = QByteArray::number(i);
    // Indices 3 and 5003 both give 3, so they share the patient, study and parent series
    // identifiers.
    const QByteArray patient = QByteArray::number(i % 5000);
    // Index 0 gives 101, padded to 0101, hence 20240101; the date repeats after 1200 indices.
    const QByteArray date = "2024" + QByteArray::number(101 + i % 1200).rightJustified(4, '0');
    // The text ends without a comma or newline, so whoever joins elements adds the separators.
    // Padding widens short numbers but doesn't cut long ones.
    return "   {\n"
           "      \"FileSize\" : 524288,\n"
           "      \"FileUuid\" : \"5f1e2c3a-0000-4000-8000-" + n.rightJustified(12, '0') + "\",\n"
           "      \"ID\" : \"" + n.rightJustified(8, '0') + "-1f2e3d4c-5b6a7988-a7b6c5d4-e3f20110\",\n"
           "      \"IndexInSeries\" : 1,\n"
           "      \"Labels\" : [],\n"
           "      \"MainDicomTags\" : {\n"
           "         \"InstanceCreationDate\" : \"" + date + "\",\n"
           "         \"InstanceCreationTime\" : \"101010\",\n"
           "         \"InstanceNumber\" : \"1\",\n"
           "         \"SOPInstanceUID\" : \"1.2.826.0.1.3680043.8.498." + n + ".1\"\n"
           "      },\n"
           "      \"ParentSeries\" : \"" + patient.rightJustified(8, '0') + "-aa11bb22-cc33dd44-ee55ff66-77889900\",\n"
           "      \"RequestedTags\" : {\n"
           "         \"Modality\" : \"US\",\n"
           "         \"PatientID\" : \"P" + patient + "\",\n"
           "         \"PatientName\" : \"DOE^JANE " + patient + "\",\n"
           "         \"ReferringPhysicianName\" : \"WHO^DOCTOR\",\n"
           "         \"StudyDate\" : \"" + date + "\",\n"
           "         \"StudyDescription\" : \"Carotid left and right\",\n"
           "         \"StudyInstanceUID\" : \"1.2.826.0.1.3680043.8.498." + patient + "\",\n"
           "         \"StudyTime\" : \"101010\"\n"
           "      },\n"
           "      \"Type\" : \"Instance\"\n"
           "   }";
}
