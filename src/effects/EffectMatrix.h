// The 3 x 4 rotation-and-translation matrix an emitter is moved and turned
// through, and with which guns turn their muzzle offsets. Rows hold the 3 x 3
// rotation in their first three columns and the translation in the fourth;
// the particle kit takes the twelve floats row by row.
#pragma once

class cMatrix
{
  public:
    // The identity, turning about (0, 0, -1).
    cMatrix();
    // The identity turned by angle (radians) in the plane: (1, 0) goes to
    // (cos a, sin a) when the rows multiply a column vector.
    explicit cMatrix(float angle);
    virtual ~cMatrix() = default;

    void setAxis(float x, float y, float z);
    // Replaces the 3 x 3 part by the turn by angle about the stored axis; the
    // translation stays.
    void setRotation(float angle);
    void setTranslation(float x, float y, float z);
    // The twelve values, row by row.
    const float* rows() const { return &m_m[0][0]; }
    float at(int row, int column) const { return m_m[row][column]; }

  private:
    float m_axis[3] = {0.0f, 0.0f, -1.0f};
    float m_m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};
